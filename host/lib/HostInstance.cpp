/*
 * Wraps one effect instance as a host sees it. Create checks that the component has a process
 * procedure and builds the controller. Start then makes the effect-parameters object with the
 * controller as its host object and asks it to fill the private-data field used by Render.
 * Parameter, bypass and value calls forward to the V4 interface using zeroed fixed-size text
 * buffers, and SetNormalized also records accepted values on the controller's delegate. Chunk
 * calls work on the first chunk the instance names, framed by a header from MakeChunkBuffer.
 * Render points the reused render context at the caller's buffers and runs the process procedure.
 * Close releases the parameters and requires the controller and its delegate to hold no
 * references.
 */
#include "HostInstance.h"

#include <algorithm>
#include <cstring>
#include <exception>

#include "AAX_CEffectParameters.h"
#include "AAX_Registration.h"
#include "HostResult.h"

namespace vornix::host
{

namespace
{

// Buffer length passed for every id and name text; buffers start zeroed, so one the instance
// leaves unwritten reads as "".
constexpr int32_t kTextLength = 256;

// Kind table for ModuleObject::Create: procedure id, the interface the instance must answer, the
// create call, and the step texts used in error messages.
const ModuleObjectKind kEffectParametersKind = {
    kAAX_ProcPtrID_Create_EffectParameters,
    IID_IAAXEffectParametersV4,
    &CallCreateProcedure<AAX_CEffectParameters, AAX_IACFEffectParameters>,
    "the module registered no procedure to create an instance",
    "creating an instance",
    "the module's create procedure made no instance",
    "the instance does not offer the effect-parameters interface version 4",
    "initialising the instance",
};

} // namespace

HostInstance::HostInstance(double sampleRate, int32_t maxBlockSize, const HostComponentDescriptor& component)
  : mController(sampleRate, maxBlockSize)
  , mComponent(component)
{
}

HostInstance::~HostInstance()
{
  std::string ignored;
  Close(ignored);
}

std::unique_ptr<HostInstance> HostInstance::Create(const HostEffectDescriptor& effect,
                                                   const HostComponentDescriptor& component,
                                                   double sampleRate, std::string& error)
{
  // A block size of 0 means no largest block is announced.
  return Create(effect, component, sampleRate, 0, error);
}

std::unique_ptr<HostInstance> HostInstance::Create(const HostEffectDescriptor& effect,
                                                   const HostComponentDescriptor& component,
                                                   double sampleRate, int32_t maxBlockSize,
                                                   std::string& error)
{
  // Checked before anything is made, because Render calls the process procedure without checking
  // it again.
  if (!component.ProcessProc())
  {
    error = "the module's component has no process procedure";
    return nullptr;
  }
  std::unique_ptr<HostInstance> instance(new HostInstance(sampleRate, maxBlockSize, component));
  if (!instance->Start(effect, error))
    return nullptr; // the destructor gives back what was taken
  return instance;
}

bool HostInstance::Start(const HostEffectDescriptor& effect, std::string& error)
{
  // The controller is handed over as the object the instance is initialised with.
  if (!mParameters.Create(effect, kEffectParametersKind, &mController, error))
    return false;
  // The instance writes its private data into mPrivateData, whose size is that of one pointer.
  const AAX_Result fieldResult =
      mParameters->ResetFieldData(kAAX_FieldIndex_PrivateData, &mPrivateData, sizeof(mPrivateData));
  if (fieldResult != AAX_SUCCESS)
  {
    error = "the instance did not fill its render context's private data: " + DescribeResult(fieldResult);
    return false;
  }
  // Linked only after the fill succeeds; the render context carries this pointer into the process
  // procedure.
  mContext.mPrivateData = &mPrivateData;
  return true;
}

bool HostInstance::Close(std::string& error)
{
  // Released first, so the counts checked next show only the references the instance did not give
  // back.
  mParameters.Release();
  if (mController.References() != 0 || mController.Delegate().References() != 0)
  {
    error = "the instance kept " + std::to_string(mController.References()) +
            " reference(s) to its controller and " + std::to_string(mController.Delegate().References()) +
            " to its automation delegate after its release";
    return false;
  }
  return true;
}

std::vector<ParameterInfo> HostInstance::Parameters() const
{
  std::vector<ParameterInfo> parameters;
  int32_t count = 0;
  // A failed count yields an empty list, the same as an instance without parameters.
  if (mParameters->GetNumberOfParameters(&count) != AAX_SUCCESS)
    return parameters;
  for (int32_t i = 0; i < count; ++i)
  {
    char id[kTextLength] = {};
    // An index whose id cannot be read is skipped, so the list can be shorter than count; a failed
    // name lookup gives "".
    if (mParameters->GetParameterIDFromIndex(i, id, kTextLength) != AAX_SUCCESS)
      continue;
    parameters.push_back({id, ParameterName(id).value_or("")});
  }
  return parameters;
}

std::optional<std::string> HostInstance::ParameterName(const std::string& id) const
{
  char name[kTextLength] = {};
  if (mParameters->GetParameterName(id.c_str(), name, kTextLength) != AAX_SUCCESS)
    return std::nullopt;
  return std::string(name);
}

std::string HostInstance::MasterBypassId() const
{
  char id[kTextLength] = {};
  // "" also when the instance names no bypass parameter.
  if (mParameters->GetMasterBypassParameter(id, kTextLength) != AAX_SUCCESS)
    return "";
  return id;
}

AAX_Result HostInstance::NormalizedFromText(const std::string& id, const std::string& text,
                                            double& normalized) const
{
  return mParameters->GetParameterValueFromString(id.c_str(), &normalized, text.c_str());
}

AAX_Result HostInstance::SetNormalized(const std::string& id, double normalized)
{
  const AAX_Result result = mParameters->SetParameterNormalizedValue(id.c_str(), normalized);
  // Only accepted values reach the delegate, so HostValue keeps the last value the instance took.
  if (result == AAX_SUCCESS)
    mController.Delegate().RecordHostChange(id, normalized);
  return result;
}

AAX_Result HostInstance::PlainValue(const std::string& id, double& value) const
{
  return mParameters->GetParameterPlainValue(id.c_str(), &value);
}

// Even for dataSize 0 the buffer is at least sizeof(AAX_SPlugInChunk) bytes, so callers can view
// its start as a chunk record.
std::vector<unsigned char> HostInstance::MakeChunkBuffer(AAX_CTypeID chunkId, int32_t dataSize) const
{
  // Header and data, never less than the chunk record itself; the header names the plug-in as a host does.
  const size_t size =
      std::max(sizeof(AAX_SPlugInChunkHeader) + static_cast<size_t>(dataSize), sizeof(AAX_SPlugInChunk));
  std::vector<unsigned char> buffer(size, 0);
  AAX_SPlugInChunkHeader header{};
  // fSize counts only the data bytes; the header is not included.
  header.fSize = dataSize;
  header.fVersion = 1;
  // Each id falls back to 0 when the component has no such property.
  header.fManID = static_cast<AAX_CTypeID>(mComponent.Property(AAX_eProperty_ManufacturerID).value_or(0));
  header.fProdID = static_cast<AAX_CTypeID>(mComponent.Property(AAX_eProperty_ProductID).value_or(0));
  header.fPlugID = static_cast<AAX_CTypeID>(mComponent.Property(AAX_eProperty_PlugInID_Native).value_or(0));
  header.fChunkID = chunkId;
  // The header fills the buffer's front, and the data starts right after
  // sizeof(AAX_SPlugInChunkHeader).
  std::memcpy(buffer.data(), &header, sizeof(header));
  return buffer;
}

AAX_Result HostInstance::ChunkId(AAX_CTypeID& chunkId) const
{
  int32_t count = 0;
  const AAX_Result countResult = mParameters->GetNumberOfChunks(&count);
  if (countResult != AAX_SUCCESS)
    return countResult;
  // An instance without chunks is reported as an invalid chunk index rather than asked for chunk
  // 0.
  if (count < 1)
    return AAX_ERROR_INVALID_CHUNK_INDEX;
  return mParameters->GetChunkIDFromIndex(0, &chunkId);
}

AAX_Result HostInstance::ChunkSize(uint32_t& size) const
{
  AAX_CTypeID chunkId = 0;
  if (const AAX_Result idResult = ChunkId(chunkId); idResult != AAX_SUCCESS)
    return idResult;
  return mParameters->GetChunkSize(chunkId, &size);
}

AAX_Result HostInstance::RestoreChunk(const std::vector<unsigned char>& data)
{
  AAX_CTypeID chunkId = 0;
  if (const AAX_Result idResult = ChunkId(chunkId); idResult != AAX_SUCCESS)
    return idResult;
  std::vector<unsigned char> buffer = MakeChunkBuffer(chunkId, static_cast<int32_t>(data.size()));
  // MakeChunkBuffer sized the buffer for data.size() bytes after the header, so the copy fits.
  std::copy(data.begin(), data.end(), buffer.begin() + sizeof(AAX_SPlugInChunkHeader));
  return mParameters->SetChunk(chunkId, reinterpret_cast<const AAX_SPlugInChunk*>(buffer.data()));
}

bool HostInstance::SaveChunk(std::vector<unsigned char>& data, std::string& error) const
{
  AAX_CTypeID chunkId = 0;
  if (const AAX_Result idResult = ChunkId(chunkId); idResult != AAX_SUCCESS)
  {
    error = "the instance names no chunk: " + DescribeResult(idResult);
    return false;
  }
  uint32_t size = 0;
  const AAX_Result sizeResult = mParameters->GetChunkSize(chunkId, &size);
  if (sizeResult != AAX_SUCCESS)
  {
    error = "the instance gave no chunk size: " + DescribeResult(sizeResult);
    return false;
  }
  // The limit is 1 << 24 = 16,777,216 bytes, checked before the buffer is allocated; a larger
  // request fails here.
  if (size > (1u << 24))
  {
    error = "the instance asked for a chunk of " + std::to_string(size) + " bytes";
    return false;
  }
  std::vector<unsigned char> buffer = MakeChunkBuffer(chunkId, static_cast<int32_t>(size));
  auto* chunk = reinterpret_cast<AAX_SPlugInChunk*>(buffer.data());
  const AAX_Result getResult = mParameters->GetChunk(chunkId, chunk);
  if (getResult != AAX_SUCCESS)
  {
    error = "the instance gave no chunk: " + DescribeResult(getResult);
    return false;
  }
  // The data the instance wrote must fit the room it asked for.
  if (chunk->fSize < 0 || static_cast<uint32_t>(chunk->fSize) > size)
  {
    error = "the instance wrote a chunk of " + std::to_string(chunk->fSize) + " bytes into room for " +
            std::to_string(size);
    return false;
  }
  const unsigned char* begin = buffer.data() + sizeof(AAX_SPlugInChunkHeader);
  // Only the bytes reported as written are returned: room for 100 with fSize 60 gives 60 bytes.
  data.assign(begin, begin + chunk->fSize);
  return true;
}

void HostInstance::Render(float* const* inputs, float* const* outputs, int32_t numChannels, int32_t numFrames,
                          int64_t clock)
{
  // The context is kept between calls; input and output channel counts are both numChannels.
  mContext.mInputs = inputs;
  mContext.mOutputs = outputs;
  mContext.mNumInputChannels = numChannels;
  mContext.mNumOutputChannels = numChannels;
  // These point at this call's own parameters, so they are reset to nullptr once the procedure
  // returns.
  mContext.mNumSamples = &numFrames;
  mContext.mClock = &clock;
  // A one-element array, passed to the procedure as a begin and end pointer pair.
  AAX_SRenderContext* const contexts[1] = {&mContext};
  mComponent.ProcessProc()(contexts, contexts + 1);
  mContext.mNumSamples = nullptr;
  mContext.mClock = nullptr;
}

} // namespace vornix::host
