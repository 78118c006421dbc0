#pragma once

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "HostController.h"
#include "Vornix.h"
#include "VornixFactory.h"

namespace vornix::testing
{

/** A chunk record as a host hands it over: the header with the data's size and the id, then the data. */
class ChunkRecord
{
public:
  explicit ChunkRecord(const std::vector<uint8_t>& bytes, AAX_CTypeID id = AAX_FourCC("VRX1"))
    : mRecord(std::max(sizeof(AAX_SPlugInChunkHeader) + bytes.size(), sizeof(AAX_SPlugInChunk)))
  {
    Chunk()->fSize = static_cast<int32_t>(bytes.size());
    Chunk()->fChunkID = id;
    if (!bytes.empty())
      std::memcpy(Chunk()->fData, bytes.data(), bytes.size());
  }
  AAX_SPlugInChunk* Chunk() { return reinterpret_cast<AAX_SPlugInChunk*>(mRecord.data()); }

private:
  std::vector<uint8_t> mRecord;
};

/** One instance made by the create procedure and initialised with the host's controller, released at the
 *  end. */
class AaxInstance
{
public:
  explicit AaxInstance(double sampleRate = 48000.0)
    : mController(sampleRate)
  {
    mParameters = vornix::CreateEffectParameters();
    mPlugin = static_cast<Vornix*>(static_cast<iplug::AAX_CIPlugParameters*>(mParameters));
    mParameters->Initialize(&mController);
    mParameters->ResetFieldData(kAAX_FieldIndex_PrivateData, &mPrivateData, sizeof(mPrivateData));
  }
  ~AaxInstance() { mParameters->Release(); }
  AaxInstance(const AaxInstance&) = delete;
  AaxInstance& operator=(const AaxInstance&) = delete;

  AAX_IEffectParameters& Parameters() { return *mParameters; }
  Vornix& Plugin() { return *mPlugin; }

  /** The chunk as the host gets it. */
  std::vector<uint8_t> GetChunk()
  {
    uint32_t size = 0;
    mParameters->GetChunkSize(AAX_FourCC("VRX1"), &size);
    std::vector<uint8_t> record(sizeof(AAX_SPlugInChunkHeader) + size);
    auto* chunk = reinterpret_cast<AAX_SPlugInChunk*>(record.data());
    EXPECT_EQ(mParameters->GetChunk(AAX_FourCC("VRX1"), chunk), AAX_SUCCESS);
    EXPECT_EQ(chunk->fSize, static_cast<int32_t>(size));
    return std::vector<uint8_t>(record.begin() + sizeof(AAX_SPlugInChunkHeader), record.end());
  }

  /** Restores bytes as the host's set chunk does; returns its answer. */
  AAX_Result SetChunk(const std::vector<uint8_t>& bytes, AAX_CTypeID id = AAX_FourCC("VRX1"))
  {
    ChunkRecord record(bytes, id);
    return mParameters->SetChunk(id, record.Chunk());
  }

  /** Renders float channels through the registered render procedure. */
  void Render(std::vector<std::vector<float>>& inputs, std::vector<std::vector<float>>& outputs)
  {
    std::vector<float*> in, out;
    for (auto& channel : inputs)
      in.push_back(channel.data());
    for (auto& channel : outputs)
      out.push_back(channel.data());
    const int32_t nFrames = static_cast<int32_t>(inputs.empty() ? 0 : inputs[0].size());
    AAX_SRenderContext context;
    context.mInputs = in.data();
    context.mOutputs = out.data();
    context.mNumInputChannels = static_cast<int32_t>(in.size());
    context.mNumOutputChannels = static_cast<int32_t>(out.size());
    context.mNumSamples = &nFrames;
    context.mPrivateData = &mPrivateData;
    AAX_SRenderContext* contexts[] = {&context};
    iplug::AAX_CIPlugParameters::StaticRenderAudio(contexts, contexts + 1);
  }

  vornix::host::HostController mController;

private:
  AAX_CEffectParameters* mParameters = nullptr;
  Vornix* mPlugin = nullptr;
  void* mPrivateData = nullptr;
};

/** Appends a value's bytes to a chunk under construction. */
template <class T>
void Append(std::vector<uint8_t>& bytes, T value)
{
  const auto* p = reinterpret_cast<const uint8_t*>(&value);
  bytes.insert(bytes.end(), p, p + sizeof(T));
}

inline std::vector<uint8_t> MakeChunk(int32_t width, int32_t height, float scale,
                                      const std::vector<double>& values)
{
  std::vector<uint8_t> bytes;
  Append(bytes, width);
  Append(bytes, height);
  Append(bytes, scale);
  for (double v : values)
    Append(bytes, v);
  return bytes;
}

} // namespace vornix::testing
