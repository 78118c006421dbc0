#pragma once

// Constants and enumerations shared by the framework's core, its AAX wrapper and its editor layer.

namespace iplug
{

using sample = double;

constexpr int kNoParameter = -1;
constexpr int kNoTag = -1;
constexpr int kMaxTextLength = 32; // every name, label, group and display text field, NUL included

enum EParamSource
{
  kReset,
  kHost,
  kPresetRecall,
  kUI,
  kDelegate,
  kRecompile,
  kUnknown,
  kNumParamSources
};

enum EParamFlags
{
  kFlagsNone = 0,
  kFlagCannotAutomate = 0x1,
  kFlagStepped = 0x2,
  kFlagNegateDisplay = 0x4,
  kFlagSignDisplay = 0x8,
  kFlagMeta = 0x10,
};

enum EParamUnit
{
  kUnitPercentage,
  kUnitSeconds,
  kUnitMilliseconds,
  kUnitSamples,
  kUnitDB,
  kUnitLinearGain,
  kUnitPan,
  kUnitPhase,
  kUnitDegrees,
  kUnitMeters,
  kUnitRate,
  kUnitRatio,
  kUnitFrequency,
  kUnitOctaves,
  kUnitCents,
  kUnitAbsCents,
  kUnitSemitones,
  kUnitMIDINote,
  kUnitMIDICtrlNum,
  kUnitBPM,
  kUnitBeats,
  kUnitCustom // 21
};

enum EPluginKind
{
  kEffect = 0,
  kInstrument = 1,
  kMIDIEffect = 2
};

enum ERoute
{
  kInput = 0,
  kOutput = 1
};

} // namespace iplug
