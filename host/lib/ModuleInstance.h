#pragma once

#include <memory>
#include <string>
#include <vector>

#include "HostInstance.h"
#include "HostSession.h"

// The module loaded and registered with one instance of its first effect: what every command that plays,
// saves or shows the effect starts from.
namespace vornix::host
{

/** The effect's own parameters as the instance lists them, its master bypass left out, in the instance's
 *  order: what NAME and index refer to on the command line. */
struct PluginParameters
{
  std::vector<std::string> mIds;
  std::vector<std::string> mNames;
};

class ModuleInstance
{
public:
  /** Loads, starts and registers the module (a failed registration is an error here) and makes an instance
   *  of its first effect with the component whose input stem format is stemFormat, initialised at
   *  sampleRate; nullptr with error set when a step fails, with what was taken by then given back. */
  static std::unique_ptr<ModuleInstance> Open(const std::string& modulePath, int32_t stemFormat,
                                              double sampleRate, std::string& error);
  /** Open, with the instance's controller announcing maxBlockSize as the largest block the host will render
   *  (0 for none). */
  static std::unique_ptr<ModuleInstance> Open(const std::string& modulePath, int32_t stemFormat,
                                              double sampleRate, int32_t maxBlockSize, std::string& error);
  ModuleInstance(const ModuleInstance&) = delete;
  ModuleInstance& operator=(const ModuleInstance&) = delete;
  /** Releases the instance and then shuts the module down, as Close does, without reporting problems. */
  ~ModuleInstance();

  /** Releases the instance and then shuts the module down; false with error set when the instance or the
   *  module kept references to the host's objects or the module still has objects alive. */
  bool Close(std::string& error);

  HostInstance& Instance() { return *mInstance; }
  const HostInstance& Instance() const { return *mInstance; }
  const PluginParameters& Parameters() const { return mParameters; }
  const HostSession& Session() const { return mSession; }
  /** The effect the instance belongs to, for its editor. */
  const HostEffectDescriptor& Effect() const { return *mEffect; }

private:
  ModuleInstance() = default;
  bool Start(const std::string& modulePath, int32_t stemFormat, double sampleRate, int32_t maxBlockSize,
             std::string& error);

  // Declared before the instance: the module is shut down after the instance is released.
  HostSession mSession;
  const HostEffectDescriptor* mEffect = nullptr;
  std::unique_ptr<HostInstance> mInstance;
  PluginParameters mParameters;
};

} // namespace vornix::host
