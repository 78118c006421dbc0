#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "AAX_IEffectParameters.h"
#include "AAX_IHost.h"
#include "AAX_RenderContext.h"
#include "HostDescription.h"
#include "HostObject.h"

// One instance of a registered effect, reached only through its create procedure, the interfaces it returns
// and its component's process procedure, as a host reaches an insert.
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

  const std::vector<std::string>& Registered() const { return mRegistered; }
  /** A change the host itself made: its copy holds what it sent. */
  void RecordHostChange(const std::string& id, double normalizedValue) { mValues[id] = normalizedValue; }
  /** The host's copy of the parameter: the last normalised value the instance posted or the host set. */
  std::optional<double> HostValue(const std::string& id) const;

private:
  std::vector<std::string> mRegistered;
  std::map<std::string, double> mValues;
};

/** The host's controller of one instance (IID_IAAXControllerV1); it hands out the automation delegate too. */
class HostController : public HostObject<AAX_IACFController>
{
public:
  HostController(double sampleRate, HostAutomationDelegate& delegate)
    : HostObject(IID_IAAXControllerV1)
    , mSampleRate(sampleRate)
    , mDelegate(delegate)
  {
  }
  ACFRESULT QueryInterface(const acfIID& iid, void** ppOut) override;
  AAX_Result GetSampleRate(double* sampleRate) const override;
  AAX_Result SetSignalLatency(int32_t latency) override;
  AAX_Result GetSignalLatency(int32_t* latency) const override;

  /** The latencies reported since the last call, in order. */
  std::vector<int32_t> TakeLatencyReports();

private:
  double mSampleRate;
  HostAutomationDelegate& mDelegate;
  int32_t mLatency = 0;
  std::vector<int32_t> mLatencyReports;
};

struct ParameterInfo
{
  std::string mId;
  std::string mName;
};

class HostInstance
{
public:
  /** Creates and initialises an instance of effect with component's process procedure at sampleRate; nullptr
   *  with error set when any step fails (what was taken by then is given back). */
  static std::unique_ptr<HostInstance> Create(const HostEffectDescriptor& effect,
                                              const HostComponentDescriptor& component, double sampleRate,
                                              std::string& error);
  HostInstance(const HostInstance&) = delete;
  HostInstance& operator=(const HostInstance&) = delete;
  /** Closes the instance if Close was not called (an error path). */
  ~HostInstance();

  /** Uninitialises the instance and releases every reference the host took; false when the instance kept
   *  references to the host's objects. */
  bool Close(std::string& error);

  /** Every parameter the instance lists, in its order. */
  std::vector<ParameterInfo> Parameters() const;
  /** The name of the parameter with the id, or nullopt if the instance has none. */
  std::optional<std::string> ParameterName(const std::string& id) const;
  std::string MasterBypassId() const;
  /** The instance's effect parameters as the create procedure gave them, for the editor's Initialize. */
  IACFUnknown* EffectParameters() const { return mCreated; }

  /** The normalised value of a plain value given as text, through the instance's own conversion. */
  AAX_Result NormalizedFromText(const std::string& id, const std::string& text, double& normalized) const;
  /** A host parameter change; the host's copy takes the value when the instance accepts it. */
  AAX_Result SetNormalized(const std::string& id, double normalized);
  AAX_Result PlainValue(const std::string& id, double& value) const;
  std::optional<double> HostValue(const std::string& id) const { return mDelegate.HostValue(id); }

  /** Restores the chunk with the id from data through set chunk; the instance's answer. */
  AAX_Result RestoreChunk(AAX_CTypeID chunkId, const std::vector<unsigned char>& data);
  /** The instance's chunk with the id through get chunk; false with error set when it fails. */
  bool SaveChunk(AAX_CTypeID chunkId, std::vector<unsigned char>& data, std::string& error) const;

  /** Renders one block of numChannels float buffers through the component's process procedure. */
  void Render(float* const* inputs, float* const* outputs, int32_t numChannels, int32_t numFrames,
              int64_t clock);
  std::vector<int32_t> TakeLatencyReports() { return mController.TakeLatencyReports(); }

private:
  HostInstance(double sampleRate, const HostComponentDescriptor& component);
  bool Start(const HostEffectDescriptor& effect, std::string& error);
  std::vector<unsigned char> MakeChunkBuffer(AAX_CTypeID chunkId, int32_t dataSize) const;

  HostAutomationDelegate mDelegate;
  HostController mController;
  const HostComponentDescriptor& mComponent;
  IACFUnknown* mCreated = nullptr;                    // the create procedure's reference
  AAX_IACFEffectParameters_V4* mParameters = nullptr; // the reference QueryInterface gave
  bool mInitialized = false;
  void* mPrivateData = nullptr; // the field that ResetFieldData fills; the render context points at it
  AAX_SRenderContext mContext;
};

} // namespace vornix::host
