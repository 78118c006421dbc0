#pragma once

#include <string>
#include <vector>

#include "IByteChunk.h"
#include "PluginConfig.h"
#include "igraphics/IGEditorDelegate.h"

namespace iplug
{

/** The plug-in's identity (names, ids, version, editor size), its presets and its parameter serialisation. */
class IPluginBase : public igraphics::IGEditorDelegate
{
public:
  explicit IPluginBase(const PluginConfig& config);
  ~IPluginBase() override;

  /** The parameter-change hook: called with the index after a parameter's new value has been stored. */
  virtual void OnParamChange(int paramIdx) { (void)paramIdx; }
  /** The parameter-change notification; it calls the one-argument hook. */
  virtual void OnParamChange(int paramIdx, EParamSource source, int sampleOffset = -1);

  /** The plug-in's state; the framework's own versions hold the parameter block alone. */
  virtual bool WriteState(IByteChunk& chunk) const { return SerializeParams(chunk); }
  virtual int ReadState(const IByteChunk& chunk, int startPos) { return UnserializeParams(chunk, startPos); }

  /** Appends every parameter's plain value as a float64, in index order. */
  bool SerializeParams(IByteChunk& chunk) const;
  /** Reads the plain values in index order, constraining each; the parameter at which the data runs short is
   *  set to 0 and the later ones keep their values. Then notifies every parameter with kPresetRecall. Returns
   *  the position after the last value, or -1 when the data ran short. */
  int UnserializeParams(const IByteChunk& chunk, int startPos);

  const char* GetPluginName() const { return mPluginName.c_str(); }
  const char* GetProductName() const { return mProductName.c_str(); }
  const char* GetMfrName() const { return mMakerName.c_str(); }
  int GetPluginVersion(bool decimal = false) const;
  int GetUniqueID() const { return mUniqueId; }
  int GetMfrID() const { return mMakerId; }
  int GetPluginKind() const { return mPluginKind; }
  bool HasUI() const { return mHasEditor; }
  bool DoesStateChunks() const { return mStateChunks; }
  bool GetHostResizesEditor() const { return mHostResizesEditor; }
  const char* GetSpareIdentifier() const { return mSpareIdentifier.c_str(); }

  int GetEditorWidth() const { return mEditorWidth; }
  int GetEditorHeight() const { return mEditorHeight; }
  int GetMinWidth() const { return mMinWidth; }
  int GetMaxWidth() const { return mMaxWidth; }
  int GetMinHeight() const { return mMinHeight; }
  int GetMaxHeight() const { return mMaxHeight; }

  int NPresets() const { return static_cast<int>(mPresetNames.size()); }
  const char* GetPresetName(int idx) const;

private:
  std::string mPluginName;
  std::string mProductName;
  std::string mMakerName;
  std::string mSpareIdentifier;
  int mVersion;
  int mUniqueId;
  int mMakerId;
  int mPluginKind;
  bool mHasEditor;
  bool mStateChunks;
  bool mHostResizesEditor;
  int mEditorWidth;
  int mEditorHeight;
  int mMinWidth;
  int mMaxWidth;
  int mMinHeight;
  int mMaxHeight;
  std::vector<std::string> mPresetNames;
};

} // namespace iplug
