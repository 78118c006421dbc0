// The AAX description against the host's collection, and against one that fails chosen steps.
#include <gtest/gtest.h>

#include <algorithm>

#include "AAX_CEffectGUI_IPLUG.h"
#include "AAX_CIPlugParameters.h"
#include "AAX_Registration.h"
#include "AAX_VCollection.h"
#include "HostDescription.h"
#include "HostServices.h"
#include "VornixDescribe.h"
#include "VornixFactory.h"

namespace
{

using vornix::host::HostCollection;
using vornix::host::HostEffectDescriptor;
using vornix::host::HostServices;

/** A host whose description calls answer the code given for their name. */
class FailingCollection : public HostCollection
{
public:
  AAX_Result OnCall(const std::string& call) override
  {
    // The host's own handling runs first whatever the answer, so Calls() also lists refused calls;
    // only a name listed in mFailures turns the answer away from AAX_SUCCESS.
    HostCollection::OnCall(call);
    const auto found = mFailures.find(call);
    return found == mFailures.end() ? AAX_SUCCESS : found->second;
  }
  // Maps a call name to the code it answers. Tests fill it before calling Describe, and an empty
  // map lets every call succeed.
  std::map<std::string, AAX_Result> mFailures;
};

/** The describe entry on the host's collection, wrapped as the SDK's registration wraps it. */
AAX_Result Describe(HostCollection& collection)
{
  // DescribeEffect takes the SDK's collection interface, so the host object is wrapped instead of
  // being passed in directly.
  AAX_VCollection wrapped(&collection);
  return DescribeEffect(&wrapped);
}

const HostEffectDescriptor* FindEffect(const HostCollection& collection, const std::string& id)
{
  // Returns the first effect whose id matches, or nullptr when none does; callers assert on that
  // before dereferencing.
  for (const auto& effect : collection.Effects())
    if (effect.mId == id)
      return effect.mDescriptor;
  return nullptr;
}

class DescribeTest : public ::testing::Test
{
protected:
  // Installed for each test and cleared in TearDown, so the assertion reports made while
  // describing land in this fixture's mServices and the global never points past it.
  void SetUp() override { AAX_SetHostServices(&mServices); }
  void TearDown() override { AAX_SetHostServices(nullptr); }

  /** The lines of the reports made since the first from. */
  std::vector<int32_t> ReportedLines(size_t from = 0) const
  {
    // Each report from index from onward must be the describe check of err == AAX_SUCCESS with
    // flags 1; only the line is kept, so a case can compare where and how often the checks fired.
    std::vector<int32_t> lines;
    const auto& reports = mServices.Assertions();
    for (size_t i = from; i < reports.size(); ++i)
    {
      const auto& report = reports[i];
      EXPECT_EQ(report.mUnit, "IPlugAAX_Describe");
      EXPECT_EQ(report.mText, "err == AAX_SUCCESS");
      EXPECT_EQ(report.mFlags, 1);
      lines.push_back(report.mLine);
    }
    return lines;
  }

  HostServices mServices;
  FailingCollection mCollection;
};

TEST_F(DescribeTest, DescribesOneEffectWithTwoComponentsAndBothProcedures)
{
  // A full success must leave no assertion report and exactly one registered effect.
  ASSERT_EQ(Describe(mCollection), AAX_SUCCESS);
  EXPECT_TRUE(mServices.Assertions().empty());
  ASSERT_EQ(mCollection.Effects().size(), 1u);
  const HostEffectDescriptor* effect = FindEffect(mCollection, "com.kestrune.aax.Vornix");
  ASSERT_NE(effect, nullptr);
  EXPECT_EQ(effect->Names(), (std::vector<std::string>{"Vornix"}));
  EXPECT_EQ(effect->Categories(), (std::vector<uint32_t>{0x40}));
  EXPECT_EQ(effect->Procedure(0), reinterpret_cast<void*>(&vornix::CreateEffectParameters));
  EXPECT_EQ(effect->Procedure(1), reinterpret_cast<void*>(&iplug::AAX_CEffectGUI_IPLUG::Create));
  EXPECT_EQ(effect->Procedures().size(), 2u);
  EXPECT_EQ(mCollection.PackageNames(), (std::vector<std::string>{"Vornix"}));
  EXPECT_EQ(mCollection.Maker(), "Kestrune");
  EXPECT_EQ(mCollection.PackageVersion(), 0x20000u);

  // Every property set on each component, and nothing else: no MIDI, meters, side chain or aux stems.
  const std::map<int32_t, int32_t> common = {{11, 0x4b737472}, {12, 0x56525831}, {56, 0},
                                             {60, 1},          {300, 1},         {306, 1}};
  // Components differ from common only in their native and AudioSuite type codes and their stem
  // format: 0x00000001 for one channel, 0x00010002 for two, the same values StemFormatTest maps.
  const struct
  {
    int32_t mNative, mAudioSuite, mStem;
  } expected[] = {{0x49454631, 0x49454131, 0x00000001}, {0x49454632, 0x49454132, 0x00010002}};
  ASSERT_EQ(effect->Components().size(), 2u);
  for (int i = 0; i < 2; ++i)
  {
    SCOPED_TRACE(i);
    const auto* component = effect->Components()[static_cast<size_t>(i)];
    // Starting from common and overwriting 13, 14, 51 and 52 means that comparing the whole map
    // also proves no other property was set.
    auto properties = common;
    properties[13] = expected[i].mNative;
    properties[14] = expected[i].mAudioSuite;
    properties[51] = expected[i].mStem;
    properties[52] = expected[i].mStem;
    ASSERT_EQ(component->NumProcessProcs(), 1u);
    EXPECT_EQ(component->Properties(), properties);
    ASSERT_EQ(component->Nodes().size(), 1u);
    EXPECT_EQ(component->Nodes()[0].mType, AAX_eNodeType_Transport);
    EXPECT_EQ(component->Nodes()[0].mName, "Transport");
    EXPECT_EQ(component->Nodes()[0].mChannelMask, 0xffffu);
    EXPECT_EQ(component->ProcessProc(), &iplug::AAX_CIPlugParameters::StaticRenderAudio);
  }
  // Calls are checked as well, because an optional feature could be asked for even when it leaves
  // no property behind.
  for (const std::string& call : mCollection.Calls())
    EXPECT_TRUE(call != "AddSideChainIn" && call != "AddMeters" && call != "AddAuxOutputStem") << call;
}

TEST_F(DescribeTest, WithoutADescriptorNothingElseIsCalled)
{
  mCollection.mFailures["NewDescriptor"] = AAX_ERROR_NULL_OBJECT; // a New... call refused gives no object
  EXPECT_EQ(Describe(mCollection), AAX_ERROR_NULL_OBJECT);
  EXPECT_EQ(mCollection.Calls(), (std::vector<std::string>{"NewDescriptor"}));
  EXPECT_TRUE(mServices.Assertions().empty());
  // A null collection is refused with the same code before anything is called.
  EXPECT_EQ(DescribeEffect(nullptr), AAX_ERROR_NULL_OBJECT);
}

TEST_F(DescribeTest, FailingStepsAreOredReportedAndKeepTheEffectOut)
{
  // mReportLines lists, in order, where each assertion report came from. mEffectAdded tells
  // whether the effect still reached the collection.
  struct Case
  {
    const char* mTitle;
    std::map<std::string, AAX_Result> mFailures;
    AAX_Result mResult;
    std::vector<int32_t> mReportLines;
    bool mEffectAdded;
  } const cases[] = {
      {"name", {{"AddName", -20004}}, -20004, {236, 236, 251}, false},
      {"name and category", {{"AddName", -20004}, {"AddCategory", -20007}}, -20003, {236, 236, 251}, false},
      {"editor procedure", {{"AddProcPtr1", -20007}}, -20007, {251}, false},
      {"add effect", {{"AddEffect", -20004}}, -20004, {251}, false},
      {"package name", {{"AddPackageName", -20004}}, 0, {}, true},
      {"maker's name", {{"SetManufacturerName", -20004}}, 0, {}, true},
      {"package version", {{"SetPackageVersion", -20004}}, 0, {}, true},
  };
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.mTitle);
    // Each case gets a fresh collection so that Calls and Effects start empty. mServices is shared
    // across cases, hence reportsBefore.
    FailingCollection collection;
    collection.mFailures = c.mFailures;
    const size_t reportsBefore = mServices.Assertions().size();
    EXPECT_EQ(Describe(collection), c.mResult);
    EXPECT_EQ(ReportedLines(reportsBefore), c.mReportLines);
    EXPECT_EQ(collection.Effects().size(), c.mEffectAdded ? 1u : 0u);
    // The maker's name and the package version are given whatever the result.
    const auto& calls = collection.Calls();
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "SetManufacturerName"), 1);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "SetPackageVersion"), 1);
    // The stored value is checked only when the call was answered with success.
    if (!c.mFailures.count("SetManufacturerName"))
    {
      EXPECT_EQ(collection.Maker(), "Kestrune");
    }
    if (!c.mFailures.count("SetPackageVersion"))
    {
      EXPECT_EQ(collection.PackageVersion(), 0x20000u);
    }
  }
}

TEST_F(DescribeTest, AnExceptionInAComponentDescriptionLeavesBeforeTheProcedures)
{
  // This failure surfaces as a thrown AAX_CheckedResult::Exception, not a returned code. Describe
  // leaves at once, so no procedure, effect, maker or version is added and no assertion is
  // reported.
  mCollection.mFailures["AddProcessProc"] = AAX_ERROR_NULL_COMPONENT;
  try
  {
    Describe(mCollection);
    FAIL() << "no exception";
  }
  catch (const AAX_CheckedResult::Exception& e)
  {
    EXPECT_EQ(e.Result(), AAX_ERROR_NULL_COMPONENT);
  }
  const auto& calls = mCollection.Calls();
  for (const char* never :
       {"AddProcPtr0", "AddProcPtr1", "AddEffect", "SetManufacturerName", "SetPackageVersion"})
    EXPECT_EQ(std::count(calls.begin(), calls.end(), never), 0) << never;
  EXPECT_TRUE(mServices.Assertions().empty());
}

TEST(StemFormatTest, MapsChannelCountsAndRefusesTheRest)
{
  // The low 16 bits hold the channel count, for example 0x000e0004 for 4. Every refused count
  // gives -6553600, which is -100 × 65536, so its low half is 0.
  const std::pair<int, int32_t> cases[] = {
      {1, 0x00000001},  {2, 0x00010002},    {3, 0x00020003}, {4, 0x000e0004}, {5, 0x00050005},
      {6, 0x00060006},  {7, 0x000b0007},    {8, 0x000c0008}, {9, 0x00120009}, {10, 0x000d000a},
      {16, 0x00130010}, {0, -6553600},      {11, -6553600},  {15, -6553600},  {17, -6553600},
      {-1, -6553600},   {-65535, -6553600},
  };
  for (const auto& [channels, format] : cases)
  {
    iplug::IOConfig config;
    config.mBuses[iplug::kInput].push_back({iplug::kInput, channels});
    EXPECT_EQ(vornix::StemFormatForChannels(config, iplug::kInput, 0), format) << channels;
  }
  // A configuration with no output bus at all is refused the same way.
  EXPECT_EQ(vornix::StemFormatForChannels(iplug::IOConfig{}, iplug::kOutput, 0), -6553600);
}

TEST(SetupInfoTest, DefaultsAndTheFillForOneConfiguration)
{
  // The defaults are checked before FillSetupInfo so the test shows what the fill changes: the
  // input stem goes from 1 to stereo, and transport goes from false to true.
  SetupInfo setup;
  EXPECT_EQ(setup.mManufacturerCode, 0x6e6f6e65u);
  EXPECT_EQ(setup.mInputStemFormat, 1);
  EXPECT_EQ(setup.mHybridInputStemFormat, -6553600);
  EXPECT_TRUE(setup.mHostMayBypass);
  EXPECT_TRUE(setup.mProperty304);
  EXPECT_FALSE(setup.mWantsTransport);
  EXPECT_EQ(setup.mAuxOutputStemFormats[31], 1);

  iplug::IOConfig stereo;
  stereo.mBuses[iplug::kInput].push_back({iplug::kInput, 2});
  stereo.mBuses[iplug::kOutput].push_back({iplug::kOutput, 2});
  // The type codes passed in are the stereo component's. The product code is not an argument, so
  // it comes from the fill itself.
  vornix::FillSetupInfo(setup, stereo, 0x49454632, 0x49454132);
  EXPECT_EQ(setup.mInputStemFormat, 0x00010002);
  EXPECT_EQ(setup.mOutputStemFormat, 0x00010002);
  EXPECT_EQ(setup.mNumAuxOutputStems, 0);
  EXPECT_EQ(setup.mNativeTypeCode, 0x49454632u);
  EXPECT_EQ(setup.mAudioSuiteTypeCode, 0x49454132u);
  EXPECT_EQ(setup.mProductCode, 0x56525831u);
  EXPECT_TRUE(setup.mWantsTransport);
  EXPECT_FALSE(setup.mWantsInputMIDI);
}

} // namespace
