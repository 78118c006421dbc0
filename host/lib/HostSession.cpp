/*
 * Loads a module with dlopen, resolves its seven ACF entry points, checks the SDK major version,
 * starts the module with the host's services and registers it into the host's collection. Any
 * failure before start-up succeeds unloads the module again. The registration's result is only
 * stored and never fails Open. Close shuts down a started module, then checks services and
 * collection references and whether the module can be unloaded, unloading it only in that case.
 */
#include "HostSession.h"

#include <cinttypes>
#include <cstdio>
#include <dlfcn.h>
#include <type_traits>

#include "HostResult.h"

namespace vornix::host
{

HostSession::~HostSession()
{
  std::string ignored;
  Close(ignored);
}

bool HostSession::Open(const std::string& modulePath, std::string& error)
{
  // Clears any earlier error, so the dlerror after a failed dlopen reports this call.
  dlerror();
  mHandle = dlopen(modulePath.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!mHandle)
  {
    const char* message = dlerror();
    error = "cannot load the module: " + std::string(message ? message : modulePath);
    return false;
  }
  if (!FindEntryPoints(modulePath, error))
  {
    Unload();
    return false;
  }

  uint64_t version = 0;
  const ACFRESULT versionResult = mEntryPoints.mGetSDKVersion(&version);
  if (versionResult != ACF_OK)
  {
    error = "the module does not tell its SDK version: " + DescribeResult(versionResult);
    Unload();
    return false;
  }
  // Only the upper 32 bits are compared, so a version that differs from the host's only in its
  // lower 32 bits is accepted.
  if ((version >> 32) != (kAAXSDKVersion >> 32))
  {
    char text[160];
    std::snprintf(text, sizeof(text),
                  "the module's SDK version 0x%016" PRIx64 " has major version %" PRIu64
                  "; this host speaks major version %" PRIu64,
                  version, version >> 32, kAAXSDKVersion >> 32);
    error = text;
    Unload();
    return false;
  }

  const ACFRESULT startResult = mEntryPoints.mStartup(&mServices);
  if (startResult != ACF_OK)
  {
    error = "the module's start-up failed: " + DescribeResult(startResult);
    Unload();
    return false;
  }
  // Close calls shutdown only once this is set, so a module whose start-up failed is never shut
  // down.
  mStarted = true;

  IACFUnknown* definition = nullptr;
  mRegistrationResult = mEntryPoints.mRegisterPlugin(&mCollection, &definition);
  // Released at once; the registration's result is kept in mRegistrationResult whatever it is.
  if (definition)
    definition->Release(); // this host needs no plug-in definition object
  return true;
}

bool HostSession::Close(std::string& error)
{
  // Nothing loaded or already closed, so a destructor running after an explicit Close does
  // nothing.
  if (!mHandle)
    return true;
  bool ok = true;
  if (mStarted)
  {
    const ACFRESULT shutdownResult = mEntryPoints.mShutdown(&mServices);
    mStarted = false;
    if (shutdownResult != ACF_OK)
    {
      error = "the module's shutdown failed: " + DescribeResult(shutdownResult);
      ok = false;
    }
  }
  // Each check runs only while ok holds, so error names just the first problem found.
  if (ok && mServices.References() != 0)
  {
    error = "the module kept " + std::to_string(mServices.References()) +
            " reference(s) to the host's services after its shutdown";
    ok = false;
  }
  if (ok && mCollection.References() != 0)
  {
    error = "the module kept " + std::to_string(mCollection.References()) +
            " reference(s) to the host's collection after its registration";
    ok = false;
  }
  // Asked even after an earlier failure, because its answer alone decides whether the module is
  // unloaded.
  const bool canUnload = mEntryPoints.mCanUnloadNow(nullptr) == ACF_OK;
  if (ok && !canUnload)
  {
    error = "the module still has objects alive after every reference was released";
    ok = false;
  }
  // Code of a module with live objects may still be reached through them: such a module stays loaded.
  if (canUnload)
    Unload();
  else
    mHandle = nullptr;
  return ok;
}

bool HostSession::FindEntryPoints(const std::string& modulePath, std::string& error)
{
  const auto find = [this, &modulePath, &error](const char* name, auto& entry)
  {
    // Once one symbol is missing, the remaining lookups are skipped, so error names the first
    // missing entry point.
    if (!error.empty())
      return;
    dlerror();
    void* symbol = dlsym(mHandle, name);
    if (!symbol)
    {
      error = "the module '" + modulePath + "' has no entry point " + name;
      return;
    }
    // The symbol is cast to the entry's own function pointer type, whatever that type is.
    entry = reinterpret_cast<std::remove_reference_t<decltype(entry)>>(symbol);
  };
  // Cleared so that a message left by the caller does not make every lookup stop early.
  error.clear();
  find("ACFRegisterPlugin", mEntryPoints.mRegisterPlugin);
  find("ACFRegisterComponent", mEntryPoints.mRegisterComponent);
  find("ACFGetClassFactory", mEntryPoints.mGetClassFactory);
  find("ACFCanUnloadNow", mEntryPoints.mCanUnloadNow);
  find("ACFStartup", mEntryPoints.mStartup);
  find("ACFShutdown", mEntryPoints.mShutdown);
  find("ACFGetSDKVersion", mEntryPoints.mGetSDKVersion);
  return error.empty();
}

void HostSession::Unload()
{
  if (mHandle)
    dlclose(mHandle);
  mHandle = nullptr;
}

} // namespace vornix::host
