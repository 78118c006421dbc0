#pragma once

#include "AAX_IDescription.h"
#include "IPlugStructs.h"
#include "SetupInfo.h"

// The AAX description of the effect: its names, category, one component per channel configuration and the
// create procedures.
namespace vornix
{

constexpr const char* kEffectIdentifier = "com.kestrune.aax.Vornix";
constexpr uint32_t kEffectCategory = 0x40;

/** The stem format of a bus's channel count; AAX_eStemFormat_None for counts without one, or no such bus. */
int32_t StemFormatForChannels(const iplug::IOConfig& config, iplug::ERoute direction, int32_t busIdx);

/** Fills a default-constructed record for one configuration. */
void FillSetupInfo(SetupInfo& setup, const iplug::IOConfig& config, uint32_t nativeTypeId,
                   uint32_t audioSuiteTypeId);

} // namespace vornix

/** The describe entry, the hook that the SDK's registration calls by this name: AAX_Result is the OR of the
 * steps' codes, or the add-effect code when they all succeed. */
AAX_Result DescribeEffect(AAX_ICollection* collection);
