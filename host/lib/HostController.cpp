/*
 * Provides the host's controller for one instance and the automation delegate it hands out. The
 * delegate records registered ids, logs each touch, value and release post as a text event, and
 * keeps the last normalised value for each id. The controller answers the sample rate and largest
 * block and records every latency report. TakeEvents and TakeLatencyReports return what has built
 * up and leave it empty, so each call sees only what came after the previous one.
 */
#include "HostController.h"

namespace vornix::host
{

AAX_Result HostAutomationDelegate::RegisterParameter(AAX_CParamID id)
{
  // A null id is rejected and nothing is recorded.
  if (!id)
    return AAX_ERROR_NULL_ARGUMENT;
  mRegistered.emplace_back(id);
  return AAX_SUCCESS;
}

AAX_Result HostAutomationDelegate::PostTouchRequest(AAX_CParamID id)
{
  if (!id)
    return AAX_ERROR_NULL_ARGUMENT;
  mEvents.push_back(std::string("touch ") + id);
  return AAX_SUCCESS;
}

AAX_Result HostAutomationDelegate::PostCurrentValue(AAX_CParamID id, double normalizedValue)
{
  if (!id)
    return AAX_ERROR_NULL_ARGUMENT;
  mEvents.push_back(std::string("value ") + id);
  // Overwrites any earlier value; RecordHostChange writes to the same map.
  mValues[id] = normalizedValue;
  return AAX_SUCCESS;
}

AAX_Result HostAutomationDelegate::PostReleaseRequest(AAX_CParamID id)
{
  if (!id)
    return AAX_ERROR_NULL_ARGUMENT;
  mEvents.push_back(std::string("release ") + id);
  return AAX_SUCCESS;
}

std::vector<std::string> HostAutomationDelegate::TakeEvents()
{
  std::vector<std::string> events;
  // The swap leaves mEvents empty for the next call.
  events.swap(mEvents);
  return events;
}

std::optional<double> HostAutomationDelegate::HostValue(const std::string& id) const
{
  const auto found = mValues.find(id);
  if (found == mValues.end())
    return std::nullopt;
  return found->second;
}

ACFRESULT HostController::QueryInterface(const acfIID& iid, void** ppOut)
{
  // Queries for the delegate go to the member delegate object, not to the controller.
  if (iid == IID_IAAXAutomationDelegateV1)
    return mDelegate.QueryInterface(iid, ppOut);
  // The second version extends the first, so one object answers both.
  return HostObject::QueryInterface(iid == IID_IAAXControllerV1 ? IID_IAAXControllerV2 : iid, ppOut);
}

AAX_Result HostController::GetSampleRate(double* sampleRate) const
{
  if (!sampleRate)
    return AAX_ERROR_NULL_ARGUMENT;
  *sampleRate = mSampleRate;
  return AAX_SUCCESS;
}

AAX_Result HostController::SetSignalLatency(int32_t latency)
{
  mLatency = latency;
  // Every report is kept, repeats included; mLatency holds only the last one.
  mLatencyReports.push_back(latency);
  return AAX_SUCCESS;
}

AAX_Result HostController::GetSignalLatency(int32_t* latency) const
{
  if (!latency)
    return AAX_ERROR_NULL_ARGUMENT;
  *latency = mLatency;
  return AAX_SUCCESS;
}

AAX_Result HostController::GetMaxBlockSize(int32_t* frames) const
{
  if (!frames)
    return AAX_ERROR_NULL_ARGUMENT;
  // With the default of 0 the host gives no size: the call fails and *frames is left unchanged.
  if (mMaxBlockSize <= 0)
    return AAX_ERROR_UNIMPLEMENTED;
  *frames = mMaxBlockSize;
  return AAX_SUCCESS;
}

std::vector<int32_t> HostController::TakeLatencyReports()
{
  std::vector<int32_t> reports;
  reports.swap(mLatencyReports);
  return reports;
}

} // namespace vornix::host
