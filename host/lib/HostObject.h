#pragma once

#include <atomic>
#include <cstdint>

#include "ACFUnknown.h"

namespace vornix::host
{

/** IACFUnknown for an object the host owns and hands to the module: it answers IACFUnknown and its own
 * interface id, and counts the references the module takes so that teardown can check that every one was
 * given back. It never deletes itself; the host ends it when the module is done with it. A
 * HostObject<IACFUnknown> made without an id is an object that answers no interface of its own. */
template <class Interface>
class HostObject : public Interface
{
public:
  explicit HostObject(acfIID iid = IID_IACFUnknown)
    : mIid(iid)
  {
  }
  HostObject(const HostObject&) = delete;
  HostObject& operator=(const HostObject&) = delete;
  virtual ~HostObject() = default;

  ACFRESULT QueryInterface(const acfIID& iid, void** ppOut) override
  {
    if (!ppOut)
      return ACF_E_INVALIDARG;
    *ppOut = nullptr;
    if (iid != IID_IACFUnknown && iid != mIid)
      return ACF_E_NOINTERFACE;
    *ppOut = static_cast<Interface*>(this);
    AddRef();
    return ACF_OK;
  }
  acfUInt32 AddRef() override { return static_cast<acfUInt32>(mReferences.fetch_add(1) + 1); }
  acfUInt32 Release() override { return static_cast<acfUInt32>(mReferences.fetch_sub(1) - 1); }

  /** References the module holds now: 0 once it has given back all it took. */
  int32_t References() const { return mReferences.load(); }

private:
  acfIID mIid;
  std::atomic<int32_t> mReferences{0};
};

} // namespace vornix::host
