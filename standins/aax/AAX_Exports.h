#pragma once

#include <cstdint>

#include "ACFUnknown.h"

// The module's entry points, exported with C linkage. A host finds them by these names.
extern "C"
{
  /** Registers the module: host answers for IID_IAAXCollectionV1; the result is the registration's. */
  ACFRESULT ACFRegisterPlugin(IACFUnknown* host, IACFUnknown** pluginDefinition);
  ACFRESULT ACFRegisterComponent(IACFUnknown* host, acfUInt32 index, IACFUnknown** componentDefinition);
  ACFRESULT ACFGetClassFactory(IACFUnknown* host, const acfCLSID& clsid, const acfIID& iid, void** ppOut);
  /** ACF_OK when no object of the module is alive, else ACF_FALSE. */
  ACFRESULT ACFCanUnloadNow(IACFUnknown* host);
  /** host answers for IID_IAAXHostServicesV1, which then receives the module's assertion reports. */
  ACFRESULT ACFStartup(IACFUnknown* host);
  ACFRESULT ACFShutdown(IACFUnknown* host);
  ACFRESULT ACFGetSDKVersion(uint64_t* version);
}

using ACFRegisterPluginProc = ACFRESULT (*)(IACFUnknown*, IACFUnknown**);
using ACFStartupProc = ACFRESULT (*)(IACFUnknown*);
using ACFShutdownProc = ACFRESULT (*)(IACFUnknown*);
using ACFCanUnloadNowProc = ACFRESULT (*)(IACFUnknown*);
using ACFGetSDKVersionProc = ACFRESULT (*)(uint64_t*);
