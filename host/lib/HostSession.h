#pragma once

#include <memory>
#include <string>
#include <vector>

#include "AAX_Exports.h"
#include "AAX_IHost.h"
#include "HostDescription.h"
#include "HostServices.h"

// A loaded module from its start-up to its shutdown: the host's services, its registration and what it
// registered.
namespace vornix::host
{

/** Loads a module, starts it and registers it; Close shuts it down and checks it can be unloaded. */
class HostSession
{
public:
  HostSession() = default;
  HostSession(const HostSession&) = delete;
  HostSession& operator=(const HostSession&) = delete;
  /** Closes the module if Close was not called (an error path); problems are then ignored. */
  ~HostSession();

  /** dlopen, the entry points, the SDK version, start-up and registration. False with error set when the
   * module cannot be loaded or started; a registration's failure is no error here: see RegistrationResult. */
  bool Open(const std::string& modulePath, std::string& error);
  AAX_Result RegistrationResult() const { return mRegistrationResult; }

  /** Shuts the module down; false when it still has objects alive or kept references to the host's objects.
   */
  bool Close(std::string& error);

  const HostCollection& Collection() const { return mCollection; }
  const HostServices& Services() const { return mServices; }

private:
  struct EntryPoints
  {
    ACFRegisterPluginProc mRegisterPlugin = nullptr;
    ACFRESULT (*mRegisterComponent)(IACFUnknown*, acfUInt32, IACFUnknown**) = nullptr;
    ACFRESULT (*mGetClassFactory)(IACFUnknown*, const acfCLSID&, const acfIID&, void**) = nullptr;
    ACFCanUnloadNowProc mCanUnloadNow = nullptr;
    ACFStartupProc mStartup = nullptr;
    ACFShutdownProc mShutdown = nullptr;
    ACFGetSDKVersionProc mGetSDKVersion = nullptr;
  };

  bool FindEntryPoints(const std::string& modulePath, std::string& error);
  void Unload();

  // Declared before the module's handle: the module's references to them are given back at its shutdown.
  HostServices mServices;
  HostCollection mCollection;
  void* mHandle = nullptr;
  EntryPoints mEntryPoints;
  bool mStarted = false;
  AAX_Result mRegistrationResult = AAX_SUCCESS;
};

} // namespace vornix::host
