/*
 * Collects, as plain defaulted fields, what one AAX component is described with. This covers the
 * MIDI and transport nodes with their names and masks, the meter ids, auxiliary output stems, main
 * and hybrid stem formats, bypass and side-chain switches, four-character codes and the reported
 * latency.
 */
#pragma once

#include <cstdint>

#include "AAX.h"

/** What the framework's component description makes one AAX component of: nodes, stems, ids and properties.
 */
struct SetupInfo
{
  static constexpr int kMaxAdditionalMIDINodes = 15;
  static constexpr int kMaxAuxOutputStems = 32;
  static constexpr uint32_t kNone = 0x6e6f6e65; // 'none'

  bool mWantsGlobalMIDI = false;
  const char* mGlobalMIDINodeName = "GlobalMIDI";
  uint32_t mGlobalMIDIMask = 0xffff;
  bool mWantsInputMIDI = false;
  const char* mInputMIDINodeName = "InputMIDI";
  uint32_t mInputMIDIMask = 0xffff;
  int32_t mNumAdditionalInputMIDINodes = 0;
  bool mWantsOutputMIDI = false;
  const char* mOutputMIDINodeName = "OutputMIDI";
  uint32_t mOutputMIDIMask = 0xffff;
  bool mWantsTransport = false;
  const char* mTransportNodeName = "Transport";
  int32_t mMeterCount = 0;
  // The struct holds this pointer without owning or freeing it, so the array must outlive every
  // use of the struct.
  const AAX_CTypeID* mMeterIds = nullptr;
  int32_t mNumAuxOutputStems = 0;
  // Every name starts null, and every matching format below starts as mono.
  const char* mAuxOutputStemNames[kMaxAuxOutputStems] = {};
  int32_t mAuxOutputStemFormats[kMaxAuxOutputStems] = {
      AAX_eStemFormat_Mono, AAX_eStemFormat_Mono, AAX_eStemFormat_Mono, AAX_eStemFormat_Mono,
      AAX_eStemFormat_Mono, AAX_eStemFormat_Mono, AAX_eStemFormat_Mono, AAX_eStemFormat_Mono,
      AAX_eStemFormat_Mono, AAX_eStemFormat_Mono, AAX_eStemFormat_Mono, AAX_eStemFormat_Mono,
      AAX_eStemFormat_Mono, AAX_eStemFormat_Mono, AAX_eStemFormat_Mono, AAX_eStemFormat_Mono,
      AAX_eStemFormat_Mono, AAX_eStemFormat_Mono, AAX_eStemFormat_Mono, AAX_eStemFormat_Mono,
      AAX_eStemFormat_Mono, AAX_eStemFormat_Mono, AAX_eStemFormat_Mono, AAX_eStemFormat_Mono,
      AAX_eStemFormat_Mono, AAX_eStemFormat_Mono, AAX_eStemFormat_Mono, AAX_eStemFormat_Mono,
      AAX_eStemFormat_Mono, AAX_eStemFormat_Mono, AAX_eStemFormat_Mono, AAX_eStemFormat_Mono};
  // Hybrid formats start as none, while the main input and output formats start as mono.
  int32_t mHybridInputStemFormat = AAX_eStemFormat_None;
  int32_t mHybridOutputStemFormat = AAX_eStemFormat_None;
  int32_t mInputStemFormat = AAX_eStemFormat_Mono;
  int32_t mOutputStemFormat = AAX_eStemFormat_Mono;
  bool mProperty151 = false;
  bool mHostMayBypass = true;
  bool mHasSideChainInput = false;
  // Each of the four codes starts as kNone until it is set.
  uint32_t mManufacturerCode = kNone;
  uint32_t mProductCode = kNone;
  uint32_t mNativeTypeCode = kNone;
  uint32_t mAudioSuiteTypeCode = kNone;
  bool mProperty304 = true;
  int32_t mReportedLatency = 0;
};
