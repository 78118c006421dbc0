/*
 * Connects one plug-in instance to an AAX host. Parameters are announced under one-based string
 * ids beside a master bypass. Host changes flow through UpdateParameterNormalizedValue into the
 * IParams and back into the host's parameter objects. Editor gestures reach the host as touch,
 * value and release posts. The host's audio is converted in parts of at most kMaxConvertedFrames
 * frames into at most two channels, and is then either bypassed through a latency delay or
 * processed. State travels as a single chunk whose id is the plug-in's unique id.
 */
#include "IPlugAAX.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace iplug
{

namespace
{

bool IsMasterBypassId(AAX_CParamID id)
{
  return id && std::strcmp(id, kAAXMasterBypassID) == 0;
}

} // namespace

IPlugAAX::IPlugAAX(const InstanceInfo& info, const PluginConfig& config)
  : IPlugAPIBase(config)
  , IPlugProcessor(config)
{
  (void)info;
  // The buffers are sized once to the largest part RenderPart converts, so the audio thread only
  // indexes them.
  for (int c = 0; c < 2; ++c)
  {
    mInputBuffers[c].assign(kMaxConvertedFrames, 0.0);
    mOutputBuffers[c].assign(kMaxConvertedFrames, 0.0);
  }
  SetMasterBypassID(kAAXMasterBypassID);
}

IPlugAAX::~IPlugAAX() = default;

void IPlugAAX::ParamIdFromIndex(int paramIdx, char (&id)[16])
{
  // Example: index 0 becomes "1" and index 11 becomes "12".
  std::snprintf(id, sizeof(id), "%d", paramIdx + 1);
}

int IPlugAAX::ParamIdxFromId(AAX_CParamID id) const
{
  // Requiring a first digit from 1 to 9 refuses empty ids, leading zeros, signs and whitespace,
  // which strtol would accept; "07" and " 3" both give -1.
  if (!id || *id < '1' || *id > '9')
    return -1;
  char* end = nullptr;
  const long number = std::strtol(id, &end, 10);
  // Trailing characters such as "3x" give -1, and so do numbers past the parameter count. An
  // overflowing number comes back as LONG_MAX and fails the range test.
  if (*end != '\0' || number < 1 || number > NParams())
    return -1;
  return static_cast<int>(number - 1);
}

AAX_Result IPlugAAX::EffectInit()
{
  AddParameter(std::make_unique<AAX_CParameter>(kAAXMasterBypassID, "Master Bypass", 0.0, 2, true));
  for (int i = 0; i < NParams(); ++i)
  {
    const IParam* param = GetParam(i);
    char id[16];
    ParamIdFromIndex(i, id);
    // For a stepped parameter this is the count of positions: 0 to 10 with step 1 gives 11. An
    // unstepped parameter passes 0.
    const int steps = param->GetStepped() ? static_cast<int>(param->GetRange() / param->GetStep()) + 1 : 0;
    AddParameter(std::make_unique<AAX_CParameter>(id, param->GetName(), param->GetDefault(true), steps,
                                                  param->GetCanAutomate()));
    // The host's object starts from the current value, which can differ from the default, and that
    // value is posted to the host.
    FindParameter(id)->SetNormalizedValue(param->GetNormalized());
    PostCurrentValue(id, param->GetNormalized());
  }

  double sampleRate = 0.0;
  if (Controller())
    Controller()->GetSampleRate(&sampleRate);
  // Prepared for the host's largest block, processing is not reset part-way through the host's stream.
  InitializeProcessing(sampleRate, InitialBlockSize());
  return AAX_SUCCESS;
}

int IPlugAAX::InitialBlockSize() const
{
  void* found = nullptr;
  // Any failure to get the V2 controller interface, or to get a positive size from it, falls back
  // to kInitialBlockSize; the interface is released once read.
  if (!Controller() || Controller()->QueryInterface(IID_IAAXControllerV2, &found) != ACF_OK || !found)
    return kInitialBlockSize;
  auto* controller = static_cast<AAX_IACFController_V2*>(found);
  int32_t maxBlockSize = 0;
  const bool announced = controller->GetMaxBlockSize(&maxBlockSize) == AAX_SUCCESS && maxBlockSize > 0;
  controller->Release();
  return announced ? maxBlockSize : kInitialBlockSize;
}

// The host's value arrives checked: not NaN, within 0 to 1, for an announced parameter.
AAX_Result IPlugAAX::UpdateParameterNormalizedValue(AAX_CParamID id, double value, AAX_EUpdateSource source)
{
  if (IsMasterBypassId(id))
  {
    // Values from 0.5 upward bypass, and the host's copy is snapped to 0 or 1.
    mMasterBypass.store(value >= 0.5, std::memory_order_relaxed);
    return AAX_CEffectParameters::UpdateParameterNormalizedValue(id, value >= 0.5 ? 1.0 : 0.0, source);
  }
  const int paramIdx = ParamIdxFromId(id);
  if (paramIdx < 0)
    return AAX_ERROR_INVALID_PARAMETER_ID;
  // The parameter constrains the value, so the host's copy gets the stepped result. Example: with
  // 0 to 10 step 1, 0.33 becomes plain 3 and is passed on as 0.3.
  SetParameterValue(paramIdx, value);
  return AAX_CEffectParameters::UpdateParameterNormalizedValue(id, GetParam(paramIdx)->GetNormalized(),
                                                               source);
}

template <class OnBypass, class OnParam>
AAX_Result IPlugAAX::ForParameter(AAX_CParamID id, OnBypass&& onBypass, OnParam&& onParam) const
{
  if (IsMasterBypassId(id))
    return onBypass();
  const int paramIdx = ParamIdxFromId(id);
  if (paramIdx < 0)
    return AAX_ERROR_INVALID_PARAMETER_ID;
  return onParam(*GetParam(paramIdx));
}

template <class ValueOf>
AAX_Result IPlugAAX::ReadParameterValue(AAX_CParamID id, double* out, double bypassValue,
                                        ValueOf&& valueOf) const
{
  return ForParameter(
      id,
      [&]
      {
        *out = bypassValue;
        return AAX_SUCCESS;
      },
      [&](const IParam& param)
      {
        *out = valueOf(param);
        return AAX_SUCCESS;
      });
}

AAX_Result IPlugAAX::GetParameterValueString(AAX_CParamID id, char* text, int32_t maxLength) const
{
  return ForParameter(
      id, [&] { return CopyText(IsMasterBypassed() ? "bypass" : "on", text, maxLength); },
      [&](const IParam& param)
      {
        char display[64];
        // Only double parameters show two decimals and the label; the other kinds show Int(),
        // which truncates toward zero.
        if (param.Type() == IParam::kTypeDouble)
          std::snprintf(display, sizeof(display), "%.2f %s", param.Value(), param.GetLabel());
        else
          std::snprintf(display, sizeof(display), "%d", param.Int());
        return CopyText(display, text, maxLength);
      });
}

AAX_Result IPlugAAX::GetParameterValueFromString(AAX_CParamID id, double* normalizedValue,
                                                 const char* text) const
{
  if (!normalizedValue || !text)
    return AAX_ERROR_NULL_ARGUMENT;
  double value = 0.0;
  // The text is read as a plain value. For the bypass, 0.5 or more reads as 1. For a parameter it
  // is normalised and clamped, so 15 on a 0 to 10 range gives 1.
  if (!ParseNumberText(text, value))
    return AAX_ERROR_INVALID_STRING_CONVERSION;
  // A value beyond the range stands for the range's end.
  return ReadParameterValue(id, normalizedValue, value >= 0.5 ? 1.0 : 0.0,
                            [&](const IParam& param)
                            { return std::clamp(param.ToNormalized(value), 0.0, 1.0); });
}

AAX_Result IPlugAAX::GetParameterLabel(AAX_CParamID id, char* label, int32_t maxLength) const
{
  return ForParameter(
      id, [&] { return CopyText("", label, maxLength); },
      [&](const IParam& param) { return CopyText(param.GetLabel(), label, maxLength); });
}

AAX_Result IPlugAAX::GetParameterPlainValue(AAX_CParamID id, double* value) const
{
  if (!value)
    return AAX_ERROR_NULL_ARGUMENT;
  return ReadParameterValue(id, value, IsMasterBypassed() ? 1.0 : 0.0,
                            [](const IParam& param) { return param.Value(); });
}

AAX_Result IPlugAAX::GetNumberOfChunks(int32_t* count) const
{
  if (!count)
    return AAX_ERROR_NULL_ARGUMENT;
  *count = 1;
  return AAX_SUCCESS;
}

AAX_Result IPlugAAX::GetChunkIDFromIndex(int32_t index, AAX_CTypeID* chunkId) const
{
  if (!chunkId)
    return AAX_ERROR_NULL_ARGUMENT;
  // Only index 0 exists. Any other index gets id 0 and an error.
  if (index != 0)
  {
    *chunkId = 0;
    return AAX_ERROR_INVALID_CHUNK_INDEX;
  }
  *chunkId = static_cast<AAX_CTypeID>(GetUniqueID());
  return AAX_SUCCESS;
}

AAX_Result IPlugAAX::GetChunkSize(AAX_CTypeID chunkId, uint32_t* size) const
{
  if (!size)
    return AAX_ERROR_NULL_ARGUMENT;
  if (chunkId != static_cast<AAX_CTypeID>(GetUniqueID()))
  {
    *size = 0;
    return AAX_ERROR_INVALID_CHUNK_ID;
  }
  // The size is found by writing the whole state, so it matches what GetChunk writes for the same
  // state.
  IByteChunk state;
  WriteState(state);
  *size = static_cast<uint32_t>(state.Size());
  return AAX_SUCCESS;
}

AAX_Result IPlugAAX::GetChunk(AAX_CTypeID chunkId, AAX_SPlugInChunk* chunk) const
{
  if (chunkId != static_cast<AAX_CTypeID>(GetUniqueID()))
    return AAX_ERROR_INVALID_CHUNK_ID;
  if (!chunk)
    return AAX_ERROR_NULL_ARGUMENT;
  IByteChunk state;
  if (!WriteState(state))
    return AAX_ERROR_INVALID_CHUNK_ID;
  chunk->fSize = state.Size();
  std::memcpy(chunk->fData, state.GetData(), static_cast<size_t>(state.Size()));
  return AAX_SUCCESS;
}

AAX_Result IPlugAAX::SetChunk(AAX_CTypeID chunkId, const AAX_SPlugInChunk* chunk)
{
  if (chunkId != static_cast<AAX_CTypeID>(GetUniqueID()))
    return AAX_ERROR_INVALID_CHUNK_ID;
  if (!chunk)
    return AAX_ERROR_NULL_ARGUMENT;

  // A negative size field is read as an empty chunk.
  IByteChunk state;
  // The host's bytes are copied into a chunk, which ReadState then reads from position 0.
  state.PutBytes(chunk->fData, chunk->fSize > 0 ? chunk->fSize : 0);
  ReadState(state, 0);

  // After reading, each parameter's value is pushed to the host's object and posted. The editor's
  // controls are refreshed if the editor is open, and the change count is incremented.
  for (int i = 0; i < NParams(); ++i)
  {
    char id[16];
    ParamIdFromIndex(i, id);
    const double normalized = GetParam(i)->GetNormalized();
    if (AAX_CParameter* parameter = FindParameter(id))
      parameter->SetNormalizedValue(normalized);
    PostCurrentValue(id, normalized);
  }
  if (IsEditorOpen())
    SendAllParametersToEditor();
  IncrementChangeCount();
  return AAX_SUCCESS;
}

AAX_Result IPlugAAX::CompareActiveChunk(const AAX_SPlugInChunk* chunk, AAX_CBoolean* isEqual) const
{
  if (!chunk || !isEqual)
    return AAX_ERROR_NULL_ARGUMENT;
  *isEqual = 0;
  if (chunk->fChunkID != static_cast<AAX_CTypeID>(GetUniqueID()))
    return AAX_SUCCESS;
  // The editor block says nothing about the sound: compare the parameter values after it.
  constexpr int kEditorBlockSize = 12;
  // isEqual was cleared first, so every early return means unequal. A chunk too short for the 12
  // skipped bytes plus one double per parameter counts as unequal; for example, 3 parameters need
  // 36 bytes.
  if (chunk->fSize < kEditorBlockSize + NParams() * static_cast<int>(sizeof(double)))
    return AAX_SUCCESS;
  for (int i = 0; i < NParams(); ++i)
  {
    double stored = 0.0;
    // memcpy reads each double regardless of alignment, and values must match exactly, with no
    // tolerance.
    std::memcpy(&stored, chunk->fData + kEditorBlockSize + i * sizeof(double), sizeof(double));
    if (stored != GetParam(i)->Value())
      return AAX_SUCCESS;
  }
  *isEqual = 1;
  return AAX_SUCCESS;
}

void IPlugAAX::BeginInformHostOfParamChange(int paramIdx)
{
  char id[16];
  ParamIdFromIndex(paramIdx, id);
  // The touch, value and release posts bracket one editor gesture, using ids from
  // ParamIdFromIndex.
  PostTouchRequest(id);
}

void IPlugAAX::InformHostOfParamChange(int paramIdx, double normalizedValue)
{
  char id[16];
  ParamIdFromIndex(paramIdx, id);
  // The host's parameter object is updated if found, and the value is posted either way.
  if (AAX_CParameter* parameter = FindParameter(id))
    parameter->SetNormalizedValue(normalizedValue);
  PostCurrentValue(id, normalizedValue);
}

void IPlugAAX::EndInformHostOfParamChange(int paramIdx)
{
  char id[16];
  ParamIdFromIndex(paramIdx, id);
  PostReleaseRequest(id);
}

void IPlugAAX::SetLatency(int latency)
{
  // The bypass delay takes the reported latency as its length, so bypassed audio is delayed by the
  // same amount.
  IPlugProcessor::SetLatency(latency);
  mBypassDelay.SetLength(latency);
  if (Controller())
    Controller()->SetSignalLatency(latency);
}

void IPlugAAX::RenderAudio(AAX_SRenderContext* context)
{
  const int nFrames = context->mNumSamples ? *context->mNumSamples : 0;
  if (nFrames <= 0)
  {
    // A zero or negative block still runs one part, so processing is called for it.
    RenderPart(context, 0, nFrames, nFrames);
    return;
  }
  // Example: 10000 frames run as parts of 4096, 4096 and 1808, and each part is told the host's
  // 10000.
  for (int offset = 0; offset < nFrames; offset += kMaxConvertedFrames)
    RenderPart(context, offset,
               nFrames - offset < kMaxConvertedFrames ? nFrames - offset : kMaxConvertedFrames, nFrames);
}

void IPlugAAX::RenderPart(AAX_SRenderContext* context, int offset, int nFrames, int hostFrames)
{
  // At most two channels are used, and missing input channels become silence.
  const int nIn = context->mNumInputChannels < 2 ? context->mNumInputChannels : 2;
  const int nOut = context->mNumOutputChannels < 2 ? context->mNumOutputChannels : 2;
  sample* inputs[2] = {mInputBuffers[0].data(), mInputBuffers[1].data()};
  sample* outputs[2] = {mOutputBuffers[0].data(), mOutputBuffers[1].data()};

  for (int c = 0; c < 2; ++c)
  {
    const float* in = c < nIn && context->mInputs ? context->mInputs[c] : nullptr;
    for (int i = 0; i < nFrames; ++i)
      inputs[c][i] = in ? static_cast<sample>(in[offset + i]) : 0.0;
  }

  // When bypassed, the delayed input becomes the output. Otherwise the delay still receives the
  // input with no output buffers, and the processor writes the output. A negative count reaches
  // the delay as 0.
  if (IsMasterBypassed())
    mBypassDelay.Process(inputs, outputs, nFrames > 0 ? nFrames : 0);
  else
  {
    mBypassDelay.Process(inputs, nullptr, nFrames > 0 ? nFrames : 0);
    ProcessBuffers(inputs, outputs, nFrames, hostFrames);
  }

  // Only the host's first nOut channels are written, starting at the part's offset; a null output
  // pointer is skipped.
  for (int c = 0; c < nOut; ++c)
  {
    float* out = context->mOutputs ? context->mOutputs[c] : nullptr;
    if (!out)
      continue;
    for (int i = 0; i < nFrames; ++i)
      out[offset + i] = static_cast<float>(outputs[c][i]);
  }
}

} // namespace iplug
