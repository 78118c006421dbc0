/*
 * The module's C entry points. Registration hands the host and the plug-in's DescribeEffect to
 * AAXRegisterPlugin. Start-up and shutdown install and drop the host's services object. Unload
 * readiness follows the count of live module objects. Component registration and class-factory
 * requests answer ACF_E_NOTIMPL.
 */
#include "AAX_Exports.h"

#include "AAX.h"
#include "AAX_Registration.h"

// The module is built with hidden visibility; these are the only names it exports.
#define AAX_EXPORT __attribute__((visibility("default")))

extern "C"
{

  AAX_EXPORT ACFRESULT ACFRegisterPlugin(IACFUnknown* host, IACFUnknown** pluginDefinition)
  {
    // The out-pointer is cleared first, so the host never reads a stale value; no definition
    // object is returned, and the registration's result is the whole answer.
    if (pluginDefinition)
      *pluginDefinition = nullptr;
    return AAXRegisterPlugin(host, &DescribeEffect);
  }

  AAX_EXPORT ACFRESULT ACFRegisterComponent(IACFUnknown*, acfUInt32, IACFUnknown** componentDefinition)
  {
    if (componentDefinition)
      *componentDefinition = nullptr;
    return ACF_E_NOTIMPL;
  }

  AAX_EXPORT ACFRESULT ACFGetClassFactory(IACFUnknown*, const acfCLSID&, const acfIID&, void** ppOut)
  {
    if (ppOut)
      *ppOut = nullptr;
    return ACF_E_NOTIMPL;
  }

  AAX_EXPORT ACFRESULT ACFCanUnloadNow(IACFUnknown*)
  {
    // ACF_FALSE (1) means "not yet" rather than an error; it is returned while any CACFUnknown of
    // the module is still alive.
    return CACFUnknown::GetActiveObjectCount() == 0 ? ACF_OK : ACF_FALSE;
  }

  AAX_EXPORT ACFRESULT ACFStartup(IACFUnknown* host)
  {
    AAX_SetHostServices(host);
    return ACF_OK;
  }

  AAX_EXPORT ACFRESULT ACFShutdown(IACFUnknown*)
  {
    // Passing nullptr releases the services object taken at start-up, after which assertion
    // reports are dropped.
    AAX_SetHostServices(nullptr);
    return ACF_OK;
  }

  AAX_EXPORT ACFRESULT ACFGetSDKVersion(uint64_t* version)
  {
    if (!version)
      return ACF_E_INVALIDARG;
    *version = kAAXSDKVersion;
    return ACF_OK;
  }
}
