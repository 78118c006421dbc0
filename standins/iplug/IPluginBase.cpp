/*
 * Keeps the plug-in's identity, editor size limits and preset names, all copied from the config at
 * construction. It saves and restores the parameter block as float64 values in index order.
 * Restoring stores every value first and only then sends each parameter a kPresetRecall
 * notification through OnParamChange, which forwards to the one-argument hook.
 */
#include "IPluginBase.h"

#include <algorithm>

namespace iplug
{

IPluginBase::IPluginBase(const PluginConfig& config)
  : IGEditorDelegate(config.mNumParams)
  , mPluginName(config.mPluginName ? config.mPluginName : "")
  , mProductName(config.mProductName ? config.mProductName : "")
  , mMakerName(config.mMakerName ? config.mMakerName : "")
  , mSpareIdentifier(config.mSpareIdentifier ? config.mSpareIdentifier : "")
  , mVersion(config.mVersion)
  , mUniqueId(config.mUniqueId)
  , mMakerId(config.mMakerId)
  , mPluginKind(config.mPluginKind)
  , mHasEditor(config.mHasEditor)
  , mStateChunks(config.mStateAsChunk)
  , mHostResizesEditor(config.mHostResizesEditor)
  , mEditorWidth(config.mEditorWidth)
  , mEditorHeight(config.mEditorHeight)
  , mMinWidth(std::min(config.mEditorMinWidth, config.mEditorMaxWidth))
  , mMaxWidth(std::max(config.mEditorMinWidth, config.mEditorMaxWidth))
  , mMinHeight(std::min(config.mEditorMinHeight, config.mEditorMaxHeight))
  , mMaxHeight(std::max(config.mEditorMinHeight, config.mEditorMaxHeight))
  , mPresetNames(static_cast<size_t>(std::max(config.mNumPresets, 0)), "empty")
{
  SetEditorSizeLimits(mMinWidth, mMaxWidth, mMinHeight, mMaxHeight);
}

IPluginBase::~IPluginBase() = default;

void IPluginBase::OnParamChange(int paramIdx, EParamSource source, int sampleOffset)
{
  (void)source;
  (void)sampleOffset;
  OnParamChange(paramIdx);
}

int IPluginBase::GetPluginVersion(bool decimal) const
{
  if (!decimal)
    return mVersion;
  // The version packs major into the bits above 16 and minor and patch into a byte each:
  // 0x00010203 gives 1·10000 + 2·100 + 3 = 10203.
  const int major = (mVersion >> 16) & 0xffff;
  const int minor = (mVersion >> 8) & 0xff;
  const int patch = mVersion & 0xff;
  return major * 10000 + minor * 100 + patch;
}

const char* IPluginBase::GetPresetName(int idx) const
{
  if (idx < 0 || idx >= NPresets())
    return "";
  return mPresetNames[static_cast<size_t>(idx)].c_str();
}

bool IPluginBase::SerializeParams(IByteChunk& chunk) const
{
  for (int i = 0; i < NParams(); ++i)
  {
    const double value = GetParam(i)->Value();
    chunk.Put(&value);
  }
  return true;
}

int IPluginBase::UnserializeParams(const IByteChunk& chunk, int startPos)
{
  int pos = startPos;
  // Once a read fails, pos is negative and the loop stops, so later parameters are not read.
  for (int i = 0; i < NParams() && pos >= 0; ++i)
  {
    double value = 0.0;
    pos = chunk.Get(&value, pos);
    GetParam(i)->Set(value);
  }
  // Every value is stored before the first notification runs.
  for (int i = 0; i < NParams(); ++i)
    OnParamChange(i, kPresetRecall);
  return pos;
}

} // namespace iplug
