#pragma once

#include <cstdint>

// Basic types, result codes and constants of the AAX SDK stand-in.

using AAX_Result = int32_t;
using AAX_CTypeID = uint32_t;
using AAX_CBoolean = uint8_t;
using AAX_CParamID = const char*;
using AAX_CProcPtrID = int32_t;
using AAX_CPropertyValue = int32_t;
using AAX_CFieldIndex = int32_t;

enum AAX_EError : int32_t
{
  AAX_SUCCESS = 0,
  AAX_ERROR_INVALID_PARAMETER_ID = -20001,
  AAX_ERROR_INVALID_STRING_CONVERSION = -20002,
  AAX_ERROR_NULL_OBJECT = -20004,
  AAX_ERROR_OLDER_VERSION = -20005,
  AAX_ERROR_INVALID_CHUNK_INDEX = -20006,
  AAX_ERROR_INVALID_CHUNK_ID = -20007,
  AAX_ERROR_INCORRECT_CHUNK_SIZE = -20008,
  AAX_ERROR_UNIMPLEMENTED = -20009,
  AAX_ERROR_INVALID_PARAMETER_INDEX = -20010,
  AAX_ERROR_NOT_INITIALIZED = -20011,
  AAX_ERROR_NULL_COMPONENT = -20015,
  AAX_ERROR_DUPLICATE_EFFECT_ID = -20031,
  AAX_ERROR_UNKNOWN_EXCEPTION = -20038,
  AAX_ERROR_NULL_ARGUMENT = -20040,
  AAX_ERROR_ARGUMENT_OUT_OF_RANGE = -20046,
};

/** Stem formats: the channel count in the low 16 bits. */
enum AAX_EStemFormat : int32_t
{
  AAX_eStemFormat_Mono = 0x00000001,
  AAX_eStemFormat_Stereo = 0x00010002,
  AAX_eStemFormat_LCR = 0x00020003,
  AAX_eStemFormat_Quad = 0x000e0004,
  AAX_eStemFormat_5_0 = 0x00050005,
  AAX_eStemFormat_5_1 = 0x00060006,
  AAX_eStemFormat_6_1 = 0x000b0007,
  AAX_eStemFormat_7_1_DTS = 0x000c0008,
  AAX_eStemFormat_7_0_2 = 0x00120009,
  AAX_eStemFormat_7_1_2 = 0x000d000a,
  AAX_eStemFormat_9_1_6 = 0x00130010,
  AAX_eStemFormat_None = -6553600, // 0xff9c0000
};

/** Component property numbers. */
enum AAX_EProperty : int32_t
{
  AAX_eProperty_ManufacturerID = 11,
  AAX_eProperty_ProductID = 12,
  AAX_eProperty_PlugInID_Native = 13,
  AAX_eProperty_PlugInID_AudioSuite = 14,
  AAX_eProperty_InputStemFormat = 51,
  AAX_eProperty_OutputStemFormat = 52,
  AAX_eProperty_LatencyContribution = 56,
  AAX_eProperty_CanBypass = 60,
  AAX_eProperty_HybridOutputStemFormat = 90,
  AAX_eProperty_HybridInputStemFormat = 91,
  AAX_eProperty_SupportsSideChainInput = 116,
  AAX_eProperty_Constraint_NeverCache = 151,
  AAX_eProperty_UsesClientGUI = 300,
  AAX_eProperty_Constraint_AlwaysProcess = 304,
  AAX_eProperty_UsesTransport = 306,
};

/** The nodes a component can ask for besides its audio. */
enum AAX_ENodeType : int32_t
{
  AAX_eNodeType_LocalMIDIInput = 0,
  AAX_eNodeType_LocalMIDIOutput = 1,
  AAX_eNodeType_GlobalMIDI = 2,
  AAX_eNodeType_Transport = 3,
};

/** The create procedures an effect registers. */
enum AAX_EProcPtrID : int32_t
{
  kAAX_ProcPtrID_Create_EffectParameters = 0,
  kAAX_ProcPtrID_Create_EffectGUI = 1,
};

/** Where a parameter change comes from. */
enum AAX_EUpdateSource : int32_t
{
  AAX_eUpdateSource_Unspecified = 0,
  AAX_eUpdateSource_Parameter = 1,
  AAX_eUpdateSource_Chunk = 2,
  AAX_eUpdateSource_Delay = 3,
};

/** A four-character code: the first character in the most significant byte. */
constexpr uint32_t AAX_FourCC(const char (&code)[5])
{
  return (static_cast<uint32_t>(static_cast<unsigned char>(code[0])) << 24) |
         (static_cast<uint32_t>(static_cast<unsigned char>(code[1])) << 16) |
         (static_cast<uint32_t>(static_cast<unsigned char>(code[2])) << 8) |
         static_cast<uint32_t>(static_cast<unsigned char>(code[3]));
}

/** The version of this SDK's module/host interfaces. */
constexpr uint64_t kAAXSDKVersion = 0x0002000000010000ull;

/** The parameter identifier of the host-facing master bypass. */
constexpr const char* kAAXMasterBypassID = "MasterBypassID";
