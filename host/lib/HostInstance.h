#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "AAX_IEffectParameters.h"
#include "AAX_RenderContext.h"
#include "HostController.h"
#include "HostDescription.h"
#include "ModuleObject.h"

// One instance of a registered effect, reached only through its create procedure, the interfaces it returns
// and its component's process procedure, as a host reaches an insert.
namespace vornix::host
{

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
  /** Create, with the controller announcing maxBlockSize as the largest block the host will render (0 for
   *  none). */
  static std::unique_ptr<HostInstance> Create(const HostEffectDescriptor& effect,
                                              const HostComponentDescriptor& component, double sampleRate,
                                              int32_t maxBlockSize, std::string& error);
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
  IACFUnknown* EffectParameters() const { return mParameters.Created(); }

  /** The normalised value of a plain value given as text, through the instance's own conversion. */
  AAX_Result NormalizedFromText(const std::string& id, const std::string& text, double& normalized) const;
  /** A host parameter change; the host's copy takes the value when the instance accepts it. */
  AAX_Result SetNormalized(const std::string& id, double normalized);
  AAX_Result PlainValue(const std::string& id, double& value) const;
  std::optional<double> HostValue(const std::string& id) const
  {
    return mController.Delegate().HostValue(id);
  }

  /** The id of the instance's first chunk, the one that holds its state, as the instance names it. */
  AAX_Result ChunkId(AAX_CTypeID& chunkId) const;
  /** The size in bytes of the data the instance writes into that chunk, as the instance tells it. */
  AAX_Result ChunkSize(uint32_t& size) const;
  /** Restores data into the instance's chunk through set chunk; the instance's answer. */
  AAX_Result RestoreChunk(const std::vector<unsigned char>& data);
  /** The instance's chunk through get chunk; false with error set when it fails. */
  bool SaveChunk(std::vector<unsigned char>& data, std::string& error) const;

  /** Renders one block of numChannels float buffers through the component's process procedure. */
  void Render(float* const* inputs, float* const* outputs, int32_t numChannels, int32_t numFrames,
              int64_t clock);
  std::vector<int32_t> TakeLatencyReports() { return mController.TakeLatencyReports(); }
  /** The instance's effect-parameters interface, for the host calls this class does not wrap. */
  AAX_IACFEffectParameters_V4& Interface() const { return *mParameters.Get(); }
  /** The controller the instance was initialised with, and its automation delegate. */
  HostController& Controller() { return mController; }
  const HostController& Controller() const { return mController; }

private:
  HostInstance(double sampleRate, int32_t maxBlockSize, const HostComponentDescriptor& component);
  bool Start(const HostEffectDescriptor& effect, std::string& error);
  std::vector<unsigned char> MakeChunkBuffer(AAX_CTypeID chunkId, int32_t dataSize) const;

  HostController mController;
  const HostComponentDescriptor& mComponent;
  ModuleObject<AAX_IACFEffectParameters_V4> mParameters;
  void* mPrivateData = nullptr; // the field that ResetFieldData fills; the render context points at it
  AAX_SRenderContext mContext;
};

} // namespace vornix::host
