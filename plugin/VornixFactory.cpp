#include "VornixFactory.h"

#include <mutex>

#include "Vornix.h"

namespace vornix
{

namespace
{

/** The factory's lock: created on the first call, also when several threads make the first call together;
 *  held only around the making of one plug-in object. */
std::mutex& FactoryLock()
{
  static std::mutex lock;
  return lock;
}

} // namespace

Vornix* CreatePluginInstance(const iplug::InstanceInfo& info)
{
  std::lock_guard<std::mutex> guard(FactoryLock());
  return new Vornix(info);
}

AAX_CEffectParameters* CreateEffectParameters()
{
  const iplug::InstanceInfo info;
  Vornix* plugin = CreatePluginInstance(info);
  return plugin ? static_cast<iplug::AAX_CIPlugParameters*>(plugin) : nullptr;
}

} // namespace vornix
