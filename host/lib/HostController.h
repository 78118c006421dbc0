#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "AAX_IHost.h"
#include "HostObject.h"

// What a host hands to one instance at its initialisation: the controller, and through it the automation
// delegate that holds the host's copy of the instance's parameters.
namespace vornix::host
{

/** The host's copy of an instance's parameters (IID_IAAXAutomationDelegateV1). */
class HostAutomationDelegate : public HostObject<AAX_IACFAutomationDelegate>
{
public:
  HostAutomationDelegate()
    : HostObject(IID_IAAXAutomationDelegateV1)
  {
  }
  AAX_Result RegisterParameter(AAX_CParamID id) override;
  AAX_Result PostTouchRequest(AAX_CParamID id) override;
  AAX_Result PostCurrentValue(AAX_CParamID id, double normalizedValue) override;
  AAX_Result PostReleaseRequest(AAX_CParamID id) override;

  /** The ids the instance registered, in order. */
  const std::vector<std::string>& Registered() const { return mRegistered; }
  /** What the instance posted since the last call, in order: "touch ID", "value ID" and "release ID". */
  std::vector<std::string> TakeEvents();
  /** A change the host itself made: its copy holds what it sent. */
  void RecordHostChange(const std::string& id, double normalizedValue) { mValues[id] = normalizedValue; }
  /** The host's copy of the parameter: the last normalised value the instance posted or the host set. */
  std::optional<double> HostValue(const std::string& id) const;

private:
  std::vector<std::string> mRegistered;
  std::vector<std::string> mEvents;
  std::map<std::string, double> mValues;
};

/** The host's controller of one instance (IID_IAAXControllerV1 and V2); it hands out its automation delegate
 *  too. maxBlockSize is the largest block the host will render, or 0 when it does not say. */
class HostController : public HostObject<AAX_IACFController_V2>
{
public:
  explicit HostController(double sampleRate, int32_t maxBlockSize = 0)
    : HostObject(IID_IAAXControllerV2)
    , mSampleRate(sampleRate)
    , mMaxBlockSize(maxBlockSize)
  {
  }
  ACFRESULT QueryInterface(const acfIID& iid, void** ppOut) override;
  AAX_Result GetSampleRate(double* sampleRate) const override;
  AAX_Result SetSignalLatency(int32_t latency) override;
  AAX_Result GetSignalLatency(int32_t* latency) const override;
  AAX_Result GetMaxBlockSize(int32_t* frames) const override;

  HostAutomationDelegate& Delegate() { return mDelegate; }
  const HostAutomationDelegate& Delegate() const { return mDelegate; }
  /** The latencies reported since the last call, in order. */
  std::vector<int32_t> TakeLatencyReports();

private:
  double mSampleRate;
  int32_t mMaxBlockSize;
  HostAutomationDelegate mDelegate;
  int32_t mLatency = 0;
  std::vector<int32_t> mLatencyReports;
};

} // namespace vornix::host
