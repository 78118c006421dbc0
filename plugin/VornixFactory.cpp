#include "VornixFactory.h"

#include "Vornix.h"

std::mutex& FactoryLock()
{
  // Created once on the first call, also when several threads make the first call together.
  static std::mutex lock;
  return lock;
}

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
