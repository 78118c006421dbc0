// A module with one fault, chosen at compile time, for the host's tests.
#include <cstdint>

#include "AAX.h"
#include "AAX_Exports.h"

// Each entry point is exported unmangled and visible by default, even if the rest of the library
// is built with hidden symbols, so the host finds it by its plain name.
#define FAKE_EXPORT extern "C" __attribute__((visibility("default")))

FAKE_EXPORT ACFRESULT ACFRegisterPlugin(IACFUnknown*, IACFUnknown** pluginDefinition)
{
  // The definition is cleared on both paths, so the host never reads an unset pointer after either
  // result.
  if (pluginDefinition)
    *pluginDefinition = nullptr;
#ifdef FAKE_MODULE_FailingRegistration
  return AAX_ERROR_NULL_OBJECT;
#else
  return AAX_SUCCESS;
#endif
}

FAKE_EXPORT ACFRESULT ACFRegisterComponent(IACFUnknown*, acfUInt32, IACFUnknown**)
{
  return ACF_E_NOTIMPL;
}

FAKE_EXPORT ACFRESULT ACFGetClassFactory(IACFUnknown*, const acfCLSID&, const acfIID&, void**)
{
  return ACF_E_NOTIMPL;
}

FAKE_EXPORT ACFRESULT ACFCanUnloadNow(IACFUnknown*)
{
  return ACF_OK;
}

FAKE_EXPORT ACFRESULT ACFStartup(IACFUnknown*)
{
  return ACF_OK;
}

#ifndef FAKE_MODULE_NoShutdown
// With FAKE_MODULE_NoShutdown defined this export is not built at all.
FAKE_EXPORT ACFRESULT ACFShutdown(IACFUnknown*)
{
  return ACF_OK;
}
#endif

// With FAKE_MODULE_OldSdk defined, a fixed value is reported in place of kAAXSDKVersion.
FAKE_EXPORT ACFRESULT ACFGetSDKVersion(uint64_t* version)
{
#ifdef FAKE_MODULE_OldSdk
  *version = 0x0001000000000000ull;
#else
  *version = kAAXSDKVersion;
#endif
  return ACF_OK;
}
