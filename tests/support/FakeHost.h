/*
 * Fakes of the host side that tests drive a module through, kept in memory. The collection, its
 * effect descriptors, their components and the components' property maps all share one
 * DescriptionLog by reference. Every step of the description therefore lands in a single ordered
 * call list, and a test picks a failure code per step name before describing. Each fake owns the
 * fakes it makes through unique_ptr, so any pointer it hands out stays valid while its maker
 * lives. FakeController answers two interface ids on one object and keeps latency reports,
 * registrations, posted events and the last value posted per parameter id.
 */
#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "AAX_IDescription.h"
#include "AAX_IHost.h"

// In-process fakes of what a host gives a module: a collection that records the description and can be told
// to fail chosen steps, host services that record assertion reports, and a controller with an automation
// delegate that records the traffic of one instance.
namespace vornix::testing
{

/** Answers QueryInterface for one interface id with itself; the host owns it, so counting is a no-op. */
template <class TInterface, acfIID kIID>
class HostObject : public TInterface
{
public:
  // Hands out this object for kIID and for IID_IACFUnknown; any other id gets ACF_E_NOINTERFACE
  // and leaves ppOut untouched.
  ACFRESULT QueryInterface(const acfIID& iid, void** ppOut) override
  {
    if (iid != kIID && iid != IID_IACFUnknown)
      return ACF_E_NOINTERFACE;
    *ppOut = static_cast<TInterface*>(this);
    return ACF_OK;
  }
  // Counts are fixed at 1 because the test owns the object's lifetime, so no Release ever frees
  // it.
  acfUInt32 AddRef() override { return 1; }
  acfUInt32 Release() override { return 1; }
};

struct AssertionReport
{
  std::string mUnit;
  int32_t mLine;
  std::string mText;
  int32_t mFlags;
};

class FakeHostServices : public HostObject<AAX_IACFHostServices, IID_IAAXHostServicesV1>
{
public:
  // Keeps every report and always answers success, so the code under test carries on after a
  // failed assertion and the test can inspect mReports.
  AAX_Result HandleAssertFailure(const char* unit, int32_t line, const char* text, int32_t flags) override
  {
    mReports.push_back({unit, line, text, flags});
    return AAX_SUCCESS;
  }
  // Trace output is dropped and never recorded.
  AAX_Result Trace(int32_t, const char*) override { return AAX_SUCCESS; }
  std::vector<AssertionReport> mReports;
};

/** Every call that the description makes, in order, with a code to answer per step name. */
struct DescriptionLog
{
  // One list shared by every fake built from the same collection, so it shows the order of calls
  // across all of them.
  std::vector<std::string> mCalls;
  // Keyed by step name; steps absent from the map succeed. Proc pointers use the name plus their
  // id, such as "AddProcPtr3" for procId 3.
  std::map<std::string, AAX_Result> mFailures;
  std::set<std::string> mNullSteps; // steps that answer with no object
  // The step is logged before the code is chosen, so a step made to fail still shows in mCalls.
  AAX_Result Answer(const std::string& step)
  {
    mCalls.push_back(step);
    auto found = mFailures.find(step);
    return found == mFailures.end() ? AAX_SUCCESS : found->second;
  }
};

class FakePropertyMap : public AAX_IPropertyMap
{
public:
  explicit FakePropertyMap(DescriptionLog& log)
    : mLog(log)
  {
  }
  // The value is stored before the answer is chosen, so a property whose step is made to fail is
  // still readable through GetProperty.
  AAX_Result AddProperty(AAX_EProperty property, AAX_CPropertyValue value) override
  {
    mProperties[property] = value;
    return mLog.Answer("AddProperty");
  }
  // An absent property answers 0 and leaves *value as it was.
  AAX_CBoolean GetProperty(AAX_EProperty property, AAX_CPropertyValue* value) const override
  {
    auto found = mProperties.find(property);
    if (found == mProperties.end())
      return 0;
    *value = found->second;
    return 1;
  }
  std::map<int32_t, int32_t> mProperties;

private:
  DescriptionLog& mLog;
};

struct FakeNode
{
  AAX_ENodeType mType;
  std::string mName;
  uint32_t mMask;
};

class FakeComponent : public AAX_IComponentDescriptor
{
public:
  explicit FakeComponent(DescriptionLog& log)
    : mLog(log)
  {
  }
  // Logged directly and not through Answer, so this step cannot be made to fail and never returns
  // null.
  AAX_IPropertyMap* NewPropertyMap() override
  {
    mLog.mCalls.push_back("NewPropertyMap");
    // The component owns its maps; a returned pointer stays valid as long as the component does.
    mMaps.push_back(std::make_unique<FakePropertyMap>(mLog));
    return mMaps.back().get();
  }
  AAX_Result AddNode(AAX_ENodeType type, const char* name, uint32_t mask) override
  {
    mNodes.push_back({type, name, mask});
    return mLog.Answer("AddNode");
  }
  AAX_Result AddSideChainIn() override { return mLog.Answer("AddSideChainIn"); }
  AAX_Result AddMeters(const AAX_CTypeID*, uint32_t) override { return mLog.Answer("AddMeters"); }
  AAX_Result AddAuxOutputStem(int32_t, const char*) override { return mLog.Answer("AddAuxOutputStem"); }
  // Only the last proc and its map are kept; a second call replaces both, even if that call's step
  // is made to fail.
  AAX_Result AddProcessProc(AAX_CProcessProc proc, AAX_IPropertyMap* properties) override
  {
    mProc = proc;
    mProperties = static_cast<FakePropertyMap*>(properties);
    return mLog.Answer("AddProcessProc");
  }
  std::vector<FakeNode> mNodes;
  AAX_CProcessProc mProc = nullptr;
  FakePropertyMap* mProperties = nullptr;

private:
  DescriptionLog& mLog;
  std::vector<std::unique_ptr<FakePropertyMap>> mMaps;
};

class FakeEffectDescriptor : public AAX_IEffectDescriptor
{
public:
  explicit FakeEffectDescriptor(DescriptionLog& log)
    : mLog(log)
  {
  }
  AAX_IComponentDescriptor* NewComponentDescriptor() override
  {
    mLog.mCalls.push_back("NewComponentDescriptor");
    mOwned.push_back(std::make_unique<FakeComponent>(mLog));
    return mOwned.back().get();
  }
  // The component is recorded before the answer, so a failed AddComponent still leaves it in
  // mComponents.
  AAX_Result AddComponent(AAX_IComponentDescriptor* component) override
  {
    mComponents.push_back(static_cast<FakeComponent*>(component));
    return mLog.Answer("AddComponent");
  }
  AAX_Result AddName(const char* name) override
  {
    mNames.push_back(name);
    return mLog.Answer("AddName");
  }
  AAX_Result AddCategory(uint32_t category) override
  {
    mCategories.push_back(category);
    return mLog.Answer("AddCategory");
  }
  // One slot per proc id: a later call with the same id replaces the pointer. The id in the step
  // name lets a test fail one kind of proc alone.
  AAX_Result AddProcPtr(void* proc, AAX_CProcPtrID procId) override
  {
    mProcs[procId] = proc;
    return mLog.Answer("AddProcPtr" + std::to_string(procId));
  }
  std::vector<std::string> mNames;
  std::vector<uint32_t> mCategories;
  std::vector<FakeComponent*> mComponents;
  std::map<int32_t, void*> mProcs;

private:
  DescriptionLog& mLog;
  std::vector<std::unique_ptr<FakeComponent>> mOwned;
};

class FakeCollection : public AAX_ICollection
{
public:
  // Only this step consults mNullSteps; on a hit the call is still logged but no descriptor is
  // made.
  AAX_IEffectDescriptor* NewDescriptor() override
  {
    mLog.mCalls.push_back("NewDescriptor");
    if (mLog.mNullSteps.count("NewDescriptor"))
      return nullptr;
    mDescriptors.push_back(std::make_unique<FakeEffectDescriptor>(mLog));
    return mDescriptors.back().get();
  }
  // Unlike the other steps, the effect is recorded only when the answer is success; a later
  // success with the same id replaces the earlier entry.
  AAX_Result AddEffect(const char* effectId, AAX_IEffectDescriptor* descriptor) override
  {
    const AAX_Result result = mLog.Answer("AddEffect");
    if (result == AAX_SUCCESS)
      mEffects[effectId] = static_cast<FakeEffectDescriptor*>(descriptor);
    return result;
  }
  AAX_Result SetManufacturerName(const char* name) override
  {
    mMaker = name;
    return mLog.Answer("SetManufacturerName");
  }
  AAX_Result AddPackageName(const char* name) override
  {
    mPackageNames.push_back(name);
    return mLog.Answer("AddPackageName");
  }
  AAX_Result SetPackageVersion(uint32_t version) override
  {
    mPackageVersion = version;
    return mLog.Answer("SetPackageVersion");
  }

  // Owned here and referenced by every fake this collection makes; those fakes are owned here too,
  // so the log outlives them.
  DescriptionLog mLog;
  std::map<std::string, FakeEffectDescriptor*> mEffects;
  std::vector<std::string> mPackageNames;
  std::string mMaker;
  uint32_t mPackageVersion = 0;

private:
  std::vector<std::unique_ptr<FakeEffectDescriptor>> mDescriptors;
};

/** One instance's controller and automation delegate, recording what the instance tells the host. */
class FakeController : public AAX_IACFController, public AAX_IACFAutomationDelegate
{
public:
  explicit FakeController(double sampleRate)
    : mSampleRate(sampleRate)
  {
  }
  // Answers only the controller and automation delegate ids; IID_IACFUnknown is refused, and
  // AsUnknown gives the controller side instead.
  ACFRESULT QueryInterface(const acfIID& iid, void** ppOut) override
  {
    if (iid == IID_IAAXControllerV1)
      *ppOut = static_cast<AAX_IACFController*>(this);
    else if (iid == IID_IAAXAutomationDelegateV1)
      *ppOut = static_cast<AAX_IACFAutomationDelegate*>(this);
    else
      return ACF_E_NOINTERFACE;
    return ACF_OK;
  }
  acfUInt32 AddRef() override { return 1; }
  acfUInt32 Release() override { return 1; }
  IACFUnknown* AsUnknown() { return static_cast<AAX_IACFController*>(this); }

  AAX_Result GetSampleRate(double* sampleRate) const override
  {
    *sampleRate = mSampleRate;
    return AAX_SUCCESS;
  }
  // Every report is kept in order, so a test can check how often latency was reported as well as
  // the value.
  AAX_Result SetSignalLatency(int32_t latency) override
  {
    mLatencyReports.push_back(latency);
    return AAX_SUCCESS;
  }
  // Gives the last reported latency, or 0 before any report.
  AAX_Result GetSignalLatency(int32_t* latency) const override
  {
    *latency = mLatencyReports.empty() ? 0 : mLatencyReports.back();
    return AAX_SUCCESS;
  }
  AAX_Result RegisterParameter(AAX_CParamID id) override
  {
    mRegistered.push_back(id);
    return AAX_SUCCESS;
  }
  AAX_Result PostTouchRequest(AAX_CParamID id) override
  {
    mEvents.push_back(std::string("touch ") + id);
    return AAX_SUCCESS;
  }
  // Logs the post as "value <id>" and keeps only the newest normalized value per id in mHostCopy.
  AAX_Result PostCurrentValue(AAX_CParamID id, double normalizedValue) override
  {
    mEvents.push_back(std::string("value ") + id);
    mHostCopy[id] = normalizedValue;
    return AAX_SUCCESS;
  }
  AAX_Result PostReleaseRequest(AAX_CParamID id) override
  {
    mEvents.push_back(std::string("release ") + id);
    return AAX_SUCCESS;
  }

  double mSampleRate;
  std::vector<int32_t> mLatencyReports;
  std::vector<std::string> mRegistered;
  std::vector<std::string> mEvents;
  std::map<std::string, double> mHostCopy;
};

} // namespace vornix::testing
