#pragma once

#include <atomic>
#include <vector>

#include "AAX_CIPlugParameters.h"
#include "IPlugAPIBase.h"
#include "IPlugProcessor.h"
#include "IPlugStructs.h"
#include "LatencyDelay.h"

namespace iplug
{

/** The AAX plug-in base: the API half, the processor and the AAX effect-parameters part of one instance. It
 *  announces the parameters to the host, carries host parameter changes, renders the host's audio, answers
 * the host's chunk calls and reports latency to the host's controller. */
class IPlugAAX : public IPlugAPIBase, public IPlugProcessor, public AAX_CIPlugParameters
{
public:
  /** The most frames converted to and from 64-bit samples at once; longer host blocks are rendered in parts,
   *  and it is the host's block that is compared with the block size. */
  static constexpr int kMaxConvertedFrames = 4096;
  /** The block size processing is prepared for at initialisation when the host does not announce its largest
   *  block; a longer block resets the processing. */
  static constexpr int kInitialBlockSize = 1024;

  IPlugAAX(const InstanceInfo& info, const PluginConfig& config);
  ~IPlugAAX() override;

  using IPlugProcessor::GetLatency;
  /** The latency report: tells the host's controller and sizes the host-bypass delay. */
  void SetLatency(int latency) override;

  /** The host's identifier of a parameter ("1" for index 0), and back (-1 for none). */
  static void ParamIdFromIndex(int paramIdx, char (&id)[16]);
  int ParamIdxFromId(AAX_CParamID id) const;

  bool IsMasterBypassed() const { return mMasterBypass.load(std::memory_order_relaxed); }

  // Host parameter traffic
  AAX_Result GetParameterValueString(AAX_CParamID id, char* text, int32_t maxLength) const override;
  AAX_Result GetParameterValueFromString(AAX_CParamID id, double* normalizedValue,
                                         const char* text) const override;
  AAX_Result GetParameterLabel(AAX_CParamID id, char* label, int32_t maxLength) const override;
  AAX_Result GetParameterPlainValue(AAX_CParamID id, double* value) const override;

  // Chunks
  AAX_Result GetNumberOfChunks(int32_t* count) const override;
  AAX_Result GetChunkIDFromIndex(int32_t index, AAX_CTypeID* chunkId) const override;
  AAX_Result GetChunkSize(AAX_CTypeID chunkId, uint32_t* size) const override;
  AAX_Result GetChunk(AAX_CTypeID chunkId, AAX_SPlugInChunk* chunk) const override;
  AAX_Result SetChunk(AAX_CTypeID chunkId, const AAX_SPlugInChunk* chunk) override;
  AAX_Result CompareActiveChunk(const AAX_SPlugInChunk* chunk, AAX_CBoolean* isEqual) const override;

  /** Editor changes reach the host's copy of the parameter. */
  void BeginInformHostOfParamChange(int paramIdx) override;
  void InformHostOfParamChange(int paramIdx, double normalizedValue) override;
  void EndInformHostOfParamChange(int paramIdx) override;

protected:
  AAX_Result EffectInit() override;
  AAX_Result UpdateParameterNormalizedValue(AAX_CParamID id, double value, AAX_EUpdateSource source) override;
  void RenderAudio(AAX_SRenderContext* context) override;

private:
  /** What the parameter getters share: the master bypass answered by onBypass(), an announced parameter by
   *  onParam(its IParam), any other id refused. */
  template <class OnBypass, class OnParam>
  AAX_Result ForParameter(AAX_CParamID id, OnBypass&& onBypass, OnParam&& onParam) const;
  /** ForParameter for a number: bypassValue for the master bypass, valueOf(its IParam) for a parameter. */
  template <class ValueOf>
  AAX_Result ReadParameterValue(AAX_CParamID id, double* out, double bypassValue, ValueOf&& valueOf) const;
  /** Frames offset to offset + nFrames - 1 of the host's block of hostFrames frames. */
  void RenderPart(AAX_SRenderContext* context, int offset, int nFrames, int hostFrames);
  /** The largest block the host's controller announces, else kInitialBlockSize. */
  int InitialBlockSize() const;

  std::atomic<bool> mMasterBypass{false};
  LatencyDelay mBypassDelay{2};
  // Conversion buffers: two input and two output channels, and silence for a missing input.
  std::vector<sample> mInputBuffers[2];
  std::vector<sample> mOutputBuffers[2];
};

} // namespace iplug
