/*
 * Builds the AAX description of the effect. DescribeEffect gets a descriptor from the collection
 * and adds one name per line of the plug-in name, the category, one component per parsed channel
 * configuration (up to the number of type-id pairs) and the two create procedures. FillSetupInfo
 * fills each component's record and takes its stem formats from StemFormatForChannels. The effect
 * is added to the collection only if every earlier step succeeded, but the manufacturer name and
 * package version are set in either case.
 */
#include "VornixDescribe.h"

#include <string>
#include <vector>

#include "AAX_CEffectGUI_IPLUG.h"
#include "AAX_CIPlugParameters.h"
#include "AAX_Registration.h"
#include "IPlugProcessor.h"
#include "VornixConfig.h"
#include "VornixFactory.h"

namespace
{

// Native and AudioSuite type ids, by the configuration's position in the channel i/o text.
constexpr uint32_t kNativeTypeIds[] = {AAX_FourCC("IEF1"), AAX_FourCC("IEF2")};
// Entry i of both arrays goes with configuration i, and configurations past kNumTypeIds get no
// component.
constexpr uint32_t kAudioSuiteTypeIds[] = {AAX_FourCC("IEA1"), AAX_FourCC("IEA2")};
constexpr int kNumTypeIds = 2;

constexpr const char* kAssertUnit = "IPlugAAX_Describe";
constexpr const char* kAssertText = "err == AAX_SUCCESS";
constexpr int32_t kComponentAssertLine = 236;
constexpr int32_t kEffectAssertLine = 251;

} // namespace

namespace vornix
{

int32_t StemFormatForChannels(const iplug::IOConfig& config, iplug::ERoute direction, int32_t busIdx)
{
  const iplug::IBusInfo* bus = config.GetBusInfo(direction, busIdx);
  if (!bus)
    return AAX_eStemFormat_None;
  // Indexed by channel count: 2 channels give kFormats[2], which is stereo, and 0 channels give
  // None.
  static constexpr int32_t kFormats[] = {
      AAX_eStemFormat_None,    AAX_eStemFormat_Mono,  AAX_eStemFormat_Stereo, AAX_eStemFormat_LCR,
      AAX_eStemFormat_Quad,    AAX_eStemFormat_5_0,   AAX_eStemFormat_5_1,    AAX_eStemFormat_6_1,
      AAX_eStemFormat_7_1_DTS, AAX_eStemFormat_7_0_2, AAX_eStemFormat_7_1_2,
  };
  const auto channels = static_cast<uint32_t>(bus->mNChans);
  // Sixteen channels lie outside the table, so they are checked before it; any other count of 11
  // or more, such as 12, falls through to None.
  if (channels == 16)
    return AAX_eStemFormat_9_1_6;
  if (channels < sizeof(kFormats) / sizeof(kFormats[0]))
    return kFormats[channels];
  return AAX_eStemFormat_None;
}

void FillSetupInfo(SetupInfo& setup, const iplug::IOConfig& config, uint32_t nativeTypeId,
                   uint32_t audioSuiteTypeId)
{
  setup.mInputStemFormat = StemFormatForChannels(config, iplug::kInput, 0);
  setup.mOutputStemFormat = StemFormatForChannels(config, iplug::kOutput, 0);
  // Output buses after the first one count as aux output stems, so a single output bus gives 0.
  setup.mNumAuxOutputStems = config.NBuses(iplug::kOutput) - 1;
  setup.mManufacturerCode = static_cast<uint32_t>(kMakerId);
  setup.mProductCode = static_cast<uint32_t>(kUniqueId);
  setup.mNativeTypeCode = nativeTypeId;
  setup.mAudioSuiteTypeCode = audioSuiteTypeId;
  setup.mHostMayBypass = true;
  setup.mWantsInputMIDI = false;
  setup.mWantsOutputMIDI = false;
  setup.mWantsTransport = true;
  // Agrees with the zero latency in the plug-in configuration.
  setup.mReportedLatency = 0;
}

} // namespace vornix

AAX_Result DescribeEffect(AAX_ICollection* collection)
{
  using namespace vornix;
  AAX_IEffectDescriptor* descriptor = collection ? collection->NewDescriptor() : nullptr;
  if (!descriptor)
    return AAX_ERROR_NULL_OBJECT;

  AAX_Result err = AAX_SUCCESS;
  // One name, and one package name, per line of the effect's name.
  const std::string effectName = kPluginName;
  for (size_t start = 0;;)
  {
    const size_t lineFeed = effectName.find('\n', start);
    const std::string line =
        effectName.substr(start, lineFeed == std::string::npos ? std::string::npos : lineFeed - start);
    // An empty line ends the loop, and comes from an empty name or from two line feeds in a row,
    // so no lines after it are added.
    if (line.empty())
      break;
    err |= descriptor->AddName(line.c_str());
    collection->AddPackageName(line.c_str());
    if (lineFeed == std::string::npos)
      break;
    start = lineFeed + 1;
  }

  err |= descriptor->AddCategory(kEffectCategory);

  std::vector<iplug::IOConfig> configs;
  int maxInputs = 0;
  int maxOutputs = 0;
  // The count returned here, capped by kNumTypeIds, decides how many components are described.
  const int nConfigs = iplug::IPlugProcessor::ParseChannelIOStr(kChannelIO, configs, maxInputs, maxOutputs);
  for (int i = 0; i < nConfigs && i < kNumTypeIds; ++i)
  {
    SetupInfo setup;
    FillSetupInfo(setup, configs[static_cast<size_t>(i)], kNativeTypeIds[i], kAudioSuiteTypeIds[i]);
    err |= iplug::AAX_CIPlugParameters::DescribeComponent(descriptor, setup);
    // Because err accumulates, once one component fails every later component reports the
    // assertion as well.
    if (err != AAX_SUCCESS)
      AAX_ReportAssertion(kAssertUnit, kComponentAssertLine, kAssertText, 1);
  }

  // The effect-parameters procedure comes from the factory, and the GUI procedure comes from the
  // framework's GUI class.
  err |= descriptor->AddProcPtr(reinterpret_cast<void*>(&CreateEffectParameters),
                                kAAX_ProcPtrID_Create_EffectParameters);
  err |= descriptor->AddProcPtr(reinterpret_cast<void*>(&iplug::AAX_CEffectGUI_IPLUG::Create),
                                kAAX_ProcPtrID_Create_EffectGUI);

  if (err != AAX_SUCCESS)
    AAX_ReportAssertion(kAssertUnit, kEffectAssertLine, kAssertText, 1);
  else
  {
    // Reached only when all earlier steps succeeded, so the returned code is then this call's own
    // result.
    err = collection->AddEffect(kEffectIdentifier, descriptor);
    if (err != AAX_SUCCESS)
      AAX_ReportAssertion(kAssertUnit, kEffectAssertLine, kAssertText, 1);
  }

  // These run whether or not the effect was added.
  collection->SetManufacturerName(kMakerName);
  collection->SetPackageVersion(static_cast<uint32_t>(kVersion));
  return err;
}
