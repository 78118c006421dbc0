/*
 * Host-side test doubles. A FakeHostObject answers IACFUnknown and one chosen interface id by
 * handing out itself with a new reference. AddRef and Release only move a public counter, so these
 * objects can live on the stack and tests read mRefs to see that the module gave every reference
 * back. FakeAutomationDelegate logs each call as a line of text in mEvents. FakeController
 * forwards the delegate's id to the delegate it was built with, so that reference counts on the
 * delegate; otherwise it behaves like any FakeHostObject.
 */
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "AAX_IHost.h"
#include "ACFUnknown.h"

// Host-side objects for the SDK stand-in's tests: they answer chosen interface ids, count the references the
// module holds on them and never delete themselves.
namespace aax_testing
{

template <class Interface>
class FakeHostObject : public Interface
{
public:
  explicit FakeHostObject(acfIID iid)
    : mIid(iid)
  {
  }

  ACFRESULT QueryInterface(const acfIID& iid, void** ppOut) override
  {
    if (iid == mIid || iid == IID_IACFUnknown)
    {
      *ppOut = static_cast<Interface*>(this);
      AddRef();
      return ACF_OK;
    }
    *ppOut = nullptr;
    return ACF_E_NOINTERFACE;
  }
  acfUInt32 AddRef() override { return static_cast<acfUInt32>(++mRefs); }
  // Never deletes the object, so mRefs can still be read after the last release.
  acfUInt32 Release() override { return static_cast<acfUInt32>(--mRefs); }

  int mRefs = 0;

private:
  acfIID mIid;
};

/** An object that answers no interface but IACFUnknown. */
class FakeNothing : public FakeHostObject<IACFUnknown>
{
public:
  FakeNothing()
    : FakeHostObject(IID_IACFUnknown)
  {
  }
};

class FakeAutomationDelegate : public FakeHostObject<AAX_IACFAutomationDelegate>
{
public:
  FakeAutomationDelegate()
    : FakeHostObject(IID_IAAXAutomationDelegateV1)
  {
  }
  AAX_Result RegisterParameter(AAX_CParamID id) override
  {
    mEvents.push_back("register " + std::string(id));
    return AAX_SUCCESS;
  }
  AAX_Result PostTouchRequest(AAX_CParamID id) override
  {
    mEvents.push_back("touch " + std::string(id));
    return AAX_SUCCESS;
  }
  AAX_Result PostCurrentValue(AAX_CParamID id, double value) override
  {
    // std::to_string prints six decimals, so posting 0.5 for "1" logs "value 1 0.500000".
    mEvents.push_back("value " + std::string(id) + " " + std::to_string(value));
    return AAX_SUCCESS;
  }
  AAX_Result PostReleaseRequest(AAX_CParamID id) override
  {
    mEvents.push_back("release " + std::string(id));
    return AAX_SUCCESS;
  }

  std::vector<std::string> mEvents;
};

/** The controller an instance is initialised with; it also hands out the automation delegate, if given one.
 */
class FakeController : public FakeHostObject<AAX_IACFController>
{
public:
  explicit FakeController(FakeAutomationDelegate* delegate)
    : FakeHostObject(IID_IAAXControllerV1)
    , mDelegate(delegate)
  {
  }
  ACFRESULT QueryInterface(const acfIID& iid, void** ppOut) override
  {
    // Without a delegate, the base answers the delegate's id with ACF_E_NOINTERFACE, since it
    // knows only the controller id and IACFUnknown.
    if (iid == IID_IAAXAutomationDelegateV1 && mDelegate)
      return mDelegate->QueryInterface(iid, ppOut);
    return FakeHostObject::QueryInterface(iid, ppOut);
  }
  AAX_Result GetSampleRate(double* sampleRate) const override
  {
    *sampleRate = 48000.0;
    return AAX_SUCCESS;
  }
  AAX_Result SetSignalLatency(int32_t latency) override
  {
    mLatency = latency;
    return AAX_SUCCESS;
  }
  AAX_Result GetSignalLatency(int32_t* latency) const override
  {
    *latency = mLatency;
    return AAX_SUCCESS;
  }

  int32_t mLatency = 0;

private:
  FakeAutomationDelegate* mDelegate;
};

} // namespace aax_testing
