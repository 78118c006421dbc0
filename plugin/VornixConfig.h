#pragma once

#include "PluginConfig.h"

// The plug-in's compiled-in configuration: names, ids, version, channel layout and editor size.
namespace vornix
{

constexpr int kNumPresets = 1;
constexpr const char* kPluginName = "Vornix";
constexpr const char* kMakerName = "Kestrune";
constexpr const char* kChannelIO = "1-1 2-2";
constexpr int kVersion = 0x20000; // 2.0.0: major from bit 16, minor bits 8-15, patch bits 0-7
constexpr int kUniqueId = iplug::FourCC("VRX1");
constexpr int kMakerId = iplug::FourCC("Kstr");
constexpr int kEditorWidth = 785;
constexpr int kEditorHeight = 206;
constexpr int kEditorFps = 60;

/** The configuration record handed to the framework's plug-in constructor. */
iplug::PluginConfig MakePluginConfig();

} // namespace vornix
