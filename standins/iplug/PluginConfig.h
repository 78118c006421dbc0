#pragma once

#include <cstdint>

#include "AAX.h"

namespace iplug
{

/** The configuration record a plug-in hands to the framework's plug-in constructor. The framework copies
 * every text it keeps, so the record and its texts need to live only for the constructor call. */
struct PluginConfig
{
  int mNumParams = 0;
  int mNumPresets = 0;
  const char* mChannelIO = "";
  const char* mPluginName = "";
  const char* mProductName = "";
  const char* mMakerName = "";
  int mVersion = 0;
  int mUniqueId = 0;
  int mMakerId = 0;
  int mLatency = 0;
  bool mMidiIn = false;
  bool mMidiOut = false;
  bool mMpe = false;
  bool mStateAsChunk = false;
  int mPluginKind = 0;
  bool mHasEditor = false;
  int mEditorWidth = 0;
  int mEditorHeight = 0;
  int mEditorMinWidth = 0;
  int mEditorMaxWidth = 0;
  int mEditorMinHeight = 0;
  int mEditorMaxHeight = 0;
  bool mHostResizesEditor = false;
  const char* mSpareIdentifier = "";
};

/** A four-character code as the framework's ids hold it: the AAX code's bits, signed. */
constexpr int32_t FourCC(const char (&code)[5])
{
  return static_cast<int32_t>(AAX_FourCC(code));
}

} // namespace iplug
