/*
 * Fills the configuration record that the framework's plug-in constructor takes, using the
 * compiled-in constants, for an audio effect with no MIDI and no latency whose state is saved as a
 * chunk.
 */
#include "VornixConfig.h"

#include "IPlugConstants.h"
#include "ParamIds.h"

namespace vornix
{

iplug::PluginConfig MakePluginConfig()
{
  iplug::PluginConfig config;
  config.mNumParams = kNumParams;
  config.mNumPresets = kNumPresets;
  config.mChannelIO = kChannelIO;
  config.mPluginName = kPluginName;
  config.mProductName = kPluginName;
  config.mMakerName = kMakerName;
  config.mVersion = kVersion;
  config.mUniqueId = kUniqueId;
  config.mMakerId = kMakerId;
  config.mLatency = 0;
  config.mMidiIn = false;
  config.mMidiOut = false;
  config.mMpe = false;
  config.mStateAsChunk = true;
  config.mPluginKind = iplug::kEffect;
  config.mHasEditor = true;
  config.mEditorWidth = kEditorWidth;
  config.mEditorHeight = kEditorHeight;
  // Integer division: 785 / 2 gives a minimum width of 392 and 206 / 2 gives a minimum height of
  // 103, while the maximum size is 1570 by 412.
  config.mEditorMinWidth = kEditorWidth / 2;
  config.mEditorMaxWidth = kEditorWidth * 2;
  config.mEditorMinHeight = kEditorHeight / 2;
  config.mEditorMaxHeight = kEditorHeight * 2;
  config.mHostResizesEditor = false;
  config.mSpareIdentifier = "";
  return config;
}

} // namespace vornix
