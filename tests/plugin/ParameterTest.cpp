// The seven parameter declarations, the framework's constraint and the plug-in's construction.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "ParamIds.h"
#include "Vornix.h"
#include "VornixConfig.h"

namespace
{

// One expected declaration: plug-in index, name, type, default, range, step, unit label and the
// number of decimals shown.
struct Declaration
{
  int mIndex;
  const char* mName;
  iplug::IParam::EParamType mType;
  double mDefault, mMin, mMax, mStep;
  const char* mLabel;
  int mDecimals;
};

// Each row is looked up by its own index, so a row's position in the table does not decide which
// parameter it checks.
const Declaration kDeclarations[] = {
    {kDrive, "Vyre", iplug::IParam::kTypeDouble, 0, 0, 100, 1, "%", 0},
    {kInput, "Input", iplug::IParam::kTypeDouble, 0, -24, 24, 0.1, "dB", 1},
    {kOutput, "Output", iplug::IParam::kTypeDouble, 0, -24, 24, 0.1, "dB", 1},
    {kShape, "Shape", iplug::IParam::kTypeDouble, 0, 0, 100, 1, "%", 0},
    {kMix, "Mix", iplug::IParam::kTypeDouble, 100, 0, 100, 1, "%", 0},
    {kOversampling, "Oversampling", iplug::IParam::kTypeInt, 0, 0, 1, 1, "", 0},
    {kBypass, "Bypass", iplug::IParam::kTypeInt, 0, 0, 1, 1, "", 0},
};

class PluginTest : public ::testing::Test
{
protected:
  // Each test gets its own freshly built plug-in, so values set in one test do not reach another.
  std::unique_ptr<Vornix> mPlugin = std::make_unique<Vornix>(iplug::InstanceInfo{});
};

TEST_F(PluginTest, DeclaresTheSevenParametersInIndexOrder)
{
  ASSERT_EQ(mPlugin->NParams(), kNumParams);
  for (const Declaration& d : kDeclarations)
  {
    SCOPED_TRACE(d.mName);
    const iplug::IParam* p = mPlugin->GetParam(d.mIndex);
    EXPECT_STREQ(p->GetName(), d.mName);
    EXPECT_EQ(p->Type(), d.mType);
    EXPECT_EQ(p->GetDefault(), d.mDefault);
    // The current value equals the default, so construction left each parameter at its default.
    EXPECT_EQ(p->Value(), d.mDefault);
    EXPECT_EQ(p->GetMin(), d.mMin);
    EXPECT_EQ(p->GetMax(), d.mMax);
    EXPECT_EQ(p->GetStep(), d.mStep);
    EXPECT_STREQ(p->GetLabel(), d.mLabel);
    EXPECT_STREQ(p->GetGroup(), "");
    EXPECT_EQ(p->GetDisplayPrecision(), d.mDecimals);
    EXPECT_EQ(p->Unit(), iplug::kUnitCustom);
    EXPECT_TRUE(p->GetCanAutomate());
    // Only the two integer switches are stepped. Vyre and Shape have a step of 1 yet are not
    // stepped.
    EXPECT_EQ(p->GetStepped(), d.mType == iplug::IParam::kTypeInt);
  }
}

TEST_F(PluginTest, OversamplingHasItsTwoDisplayTextsAndOthersNone)
{
  const iplug::IParam* oversampling = mPlugin->GetParam(kOversampling);
  EXPECT_EQ(oversampling->NDisplayTexts(), 2);
  EXPECT_EQ(oversampling->GetDisplay(0.0), "Oversampling Off");
  EXPECT_EQ(oversampling->GetDisplay(1.0), "Oversampling On");
  // With display texts turned off, the switch shows its plain number.
  EXPECT_EQ(oversampling->GetDisplay(1.0, false), "1");
  for (int i = 0; i < kNumParams; ++i)
  {
    if (i != kOversampling)
    {
      EXPECT_EQ(mPlugin->GetParam(i)->NDisplayTexts(), 0) << i;
    }
  }
  // Input shows one decimal, so -3.25 reads -3.2. Mix shows none, so 42.6 reads 43.
  EXPECT_EQ(mPlugin->GetParam(kInput)->GetDisplay(-3.25), "-3.2");
  EXPECT_EQ(mPlugin->GetParam(kMix)->GetDisplay(42.6), "43");
}

TEST_F(PluginTest, ConstraintRoundsSwitchesAndClampsContinuousParameters)
{
  struct Case
  {
    int mIndex;
    double mIn, mOut;
  } const cases[] = {
      {kOversampling, 0.5, 1},    {kOversampling, 0.49, 0},
      {kOversampling, 7.3, 1},    {kOversampling, -3, 0},
      {kBypass, 0.5, 1},          {kBypass, -0.5, 0},
      {kInput, 3.14159, 3.14159}, {kInput, 30, 24},
      {kOutput, -24.5, -24},      {kMix, -1, 0},
      {kDrive, 42.7, 42.7},       {kShape, 1e300, 100},
  };
  // Switches round to the nearest whole value within 0 to 1: 0.5 goes to 1, 0.49 to 0 and 7.3 to
  // 1. Continuous parameters only clamp, so 3.14159 and 42.7 keep digits finer than their steps of
  // 0.1 and 1.
  for (const Case& c : cases)
  {
    iplug::IParam* p = mPlugin->GetParam(c.mIndex);
    p->Set(c.mIn);
    EXPECT_EQ(p->Value(), c.mOut) << p->GetName() << " set to " << c.mIn;
  }
}

TEST_F(PluginTest, NormalisedValuesFollowTheLinearShape)
{
  EXPECT_EQ(mPlugin->GetParam(kInput)->GetNormalized(), 0.5);
  EXPECT_EQ(mPlugin->GetParam(kMix)->GetNormalized(), 1.0);
  // Input spans 48 dB from -24, so 0.25 gives 48 * 0.25 - 24 = -12.
  EXPECT_EQ(mPlugin->GetParam(kInput)->FromNormalized(0.25), -12.0);
  // Bypass's range is 0 to 1, so normalised 1 is the plain value 1.
  mPlugin->GetParam(kBypass)->SetNormalized(1.0);
  EXPECT_EQ(mPlugin->GetParam(kBypass)->Value(), 1.0);
  // (max - min) * n + min, in that order: 48 * 0.1 + -24 is not exactly -19.2.
  EXPECT_EQ(mPlugin->GetParam(kInput)->FromNormalized(0.1), 48.0 * 0.1 + -24.0);
}

TEST_F(PluginTest, ConfigurationReachesTheFramework)
{
  EXPECT_STREQ(mPlugin->GetPluginName(), "Vornix");
  EXPECT_STREQ(mPlugin->GetProductName(), "Vornix");
  EXPECT_STREQ(mPlugin->GetMfrName(), "Kestrune");
  EXPECT_EQ(mPlugin->GetPluginVersion(), 0x20000);
  EXPECT_EQ(mPlugin->GetUniqueID(), 0x56525831); // 'VRX1'
  EXPECT_EQ(mPlugin->GetMfrID(), 0x4b737472);    // 'Kstr'
  EXPECT_EQ(mPlugin->NPresets(), 1);
  EXPECT_STREQ(mPlugin->GetPresetName(0), "empty");
  EXPECT_TRUE(mPlugin->DoesStateChunks());
  EXPECT_TRUE(mPlugin->HasUI());
  EXPECT_EQ(mPlugin->GetLatency(), 0);
  EXPECT_EQ(mPlugin->GetEditorWidth(), 785);
  EXPECT_EQ(mPlugin->GetEditorHeight(), 206);
  EXPECT_EQ(mPlugin->GetMinWidth(), 392);
  EXPECT_EQ(mPlugin->GetMaxWidth(), 1570);
  EXPECT_EQ(mPlugin->GetMinHeight(), 103);
  EXPECT_EQ(mPlugin->GetMaxHeight(), 412);
  // The first configuration has one input channel and the second has two outputs. The maxima over
  // both are 2 in each direction.
  ASSERT_EQ(mPlugin->NIOConfigs(), 2);
  EXPECT_EQ(mPlugin->GetIOConfig(0)->GetTotalNChannels(iplug::kInput), 1);
  EXPECT_EQ(mPlugin->GetIOConfig(1)->GetTotalNChannels(iplug::kOutput), 2);
  EXPECT_EQ(mPlugin->MaxNChannels(iplug::kInput), 2);
  EXPECT_EQ(mPlugin->MaxNChannels(iplug::kOutput), 2);
  EXPECT_FALSE(mPlugin->IsEditorOpen());
}

TEST(PluginConfigTest, FrameworkOrdersEachLimitPair)
{
  // Swapping each minimum with its maximum still gives the limits of the configuration as written,
  // so the framework puts each pair in order.
  iplug::PluginConfig config = vornix::MakePluginConfig();
  std::swap(config.mEditorMinWidth, config.mEditorMaxWidth);
  std::swap(config.mEditorMinHeight, config.mEditorMaxHeight);
  const iplug::IPluginBase base(config);
  EXPECT_EQ(base.GetMinWidth(), 392);
  EXPECT_EQ(base.GetMaxWidth(), 1570);
  EXPECT_EQ(base.GetMinHeight(), 103);
  EXPECT_EQ(base.GetMaxHeight(), 412);
}

TEST(ChannelIOTest, ParsesConfigurationsAndSkipsMalformedOnes)
{
  std::vector<iplug::IOConfig> configs;
  int maxIn = 0, maxOut = 0;
  // "1-1 2-2" gives two configurations of one bus each, and the largest input count is 2.
  EXPECT_EQ(iplug::IPlugProcessor::ParseChannelIOStr("1-1 2-2", configs, maxIn, maxOut), 2);
  EXPECT_EQ(configs[0].NBuses(iplug::kInput), 1);
  EXPECT_EQ(configs[1].NChansOnBusSAFE(iplug::kOutput, 0), 2);
  EXPECT_EQ(maxIn, 2);
  // Only "2.1-2" is well formed: two input buses of 2 and 1 channels, with the others skipped.
  // configs[0] is now that configuration, so the vector holds only the new result.
  EXPECT_EQ(iplug::IPlugProcessor::ParseChannelIOStr("2.1-2 x-1 3- -4", configs, maxIn, maxOut), 1);
  EXPECT_EQ(configs[0].NBuses(iplug::kInput), 2);
  EXPECT_EQ(configs[0].NChansOnBusSAFE(iplug::kInput, 1), 1);
  // A null string parses to no configurations.
  EXPECT_EQ(iplug::IPlugProcessor::ParseChannelIOStr(nullptr, configs, maxIn, maxOut), 0);
}

} // namespace
