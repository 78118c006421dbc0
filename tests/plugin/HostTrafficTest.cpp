// What the host sees of an instance: the announced parameters, its changes, and the render procedure.
#include <gtest/gtest.h>

#include <cmath>

#include "AaxInstance.h"
#include "ParamIds.h"
#include "RendersLike.h"

namespace
{

using vornix::testing::AaxInstance;
using vornix::testing::MakeReference;
using vornix::testing::RendersLike;

// Reads the host's display text for one parameter into a zeroed 32-byte buffer and fails the test
// if the call does not succeed. If nothing is written, the result is empty.
std::string ValueString(AAX_IEffectParameters& parameters, const char* id)
{
  char text[32] = {};
  EXPECT_EQ(parameters.GetParameterValueString(id, text, sizeof(text)), AAX_SUCCESS);
  return text;
}

TEST(HostTrafficTest, TheMasterBypassAndTheSevenParametersAreAnnounced)
{
  AaxInstance instance;
  auto& parameters = instance.Parameters();
  // The master bypass is registered first. The seven plug-in parameters follow with the IDs "1" to
  // "7", each one more than its plug-in index.
  EXPECT_EQ(instance.mController.Delegate().Registered(),
            (std::vector<std::string>{"MasterBypassID", "1", "2", "3", "4", "5", "6", "7"}));
  int32_t count = 0;
  parameters.GetNumberOfParameters(&count);
  ASSERT_EQ(count, 8);
  char id[32], name[32];
  parameters.GetMasterBypassParameter(id, sizeof(id));
  EXPECT_STREQ(id, "MasterBypassID");
  const char* names[] = {"Master Bypass", "Vyre", "Input",        "Output",
                         "Shape",         "Mix",  "Oversampling", "Bypass"};
  // Host index 0 is the master bypass, so for i from 1 to 7, names[i] is the plug-in parameter
  // with index i - 1.
  for (int i = 0; i < count; ++i)
  {
    parameters.GetParameterIDFromIndex(i, id, sizeof(id));
    parameters.GetParameterName(id, name, sizeof(name));
    EXPECT_STREQ(name, names[i]);
    AAX_CBoolean automatable = 0;
    parameters.GetParameterIsAutomatable(id, &automatable);
    EXPECT_EQ(automatable, 1) << id;
  }
  // These are normalised defaults. Input's 0 dB in -24 to 24 is (0 + 24) / 48 = 0.5, and Mix's 100
  // % in 0 to 100 is 1.
  EXPECT_EQ(instance.mController.Delegate().HostValue("2"), 0.5);
  EXPECT_EQ(instance.mController.Delegate().HostValue("5"), 1.0);
  double normalized = -1;
  parameters.GetParameterDefaultNormalizedValue("5", &normalized);
  EXPECT_EQ(normalized, 1.0);
  int32_t steps = -1;
  parameters.GetParameterNumberOfSteps("6", &steps);
  // Oversampling, a two-value switch, has 2 steps. Vyre is continuous for the host and reports 0.
  EXPECT_EQ(steps, 2);
  parameters.GetParameterNumberOfSteps("1", &steps);
  EXPECT_EQ(steps, 0);

  EXPECT_EQ(ValueString(parameters, "2"), "0.00 dB");
  EXPECT_EQ(ValueString(parameters, "5"), "100.00 %");
  EXPECT_EQ(ValueString(parameters, "6"), "0");
  EXPECT_EQ(ValueString(parameters, "MasterBypassID"), "on");
  // Announcing and initialising call no parameter-change hook: the plug-in processes with the defaults.
  auto defaults = MakeReference();
  EXPECT_TRUE(RendersLike(instance.Plugin(), *defaults));
}

TEST(HostTrafficTest, HostChangesArriveNormalisedAndReachTheHook)
{
  AaxInstance instance;
  auto& parameters = instance.Parameters();
  // ID "3" is Output: 0.75 normalised is 48 * 0.75 - 24 = 12 dB plain.
  EXPECT_EQ(parameters.SetParameterNormalizedValue("3", 0.75), AAX_SUCCESS);
  EXPECT_EQ(instance.Plugin().GetParam(kOutput)->Value(), 12.0);
  auto expected = MakeReference();
  expected->SetOutputGain(12.0);
  EXPECT_TRUE(RendersLike(instance.Plugin(), *expected));
  double normalized = 0;
  parameters.GetParameterNormalizedValue("3", &normalized);
  EXPECT_EQ(normalized, 0.75);
  double plain = 0;
  parameters.GetParameterPlainValue("3", &plain);
  EXPECT_EQ(plain, 12.0);
  EXPECT_EQ(ValueString(parameters, "3"), "12.00 dB");

  // A plain value as text: out of range clamps to a normalised value within 0 to 1, half a step rounds; a
  // subnormal is a number.
  const std::pair<const char*, double> texts[] = {{"-250", 0.0},      {"99999999999999999999999", 1.0},
                                                  {"-1e300", 0.0},    {"25", 0.25},
                                                  {"1e-310", 1e-312}, {"250", 1.0}};
  // Mix runs from 0 to 100, so "25" is 0.25 and "1e-310" is 1e-310 / 100 = 1e-312. "-250" and
  // "250" land on the ends.
  for (const auto& [text, expected] : texts)
  {
    ASSERT_EQ(parameters.GetParameterValueFromString("5", &normalized, text), AAX_SUCCESS) << text;
    EXPECT_EQ(normalized, expected) << text;
  }
  // The last text, "250", left normalized at 1, which sets Mix to its maximum of 100.
  parameters.SetParameterNormalizedValue("5", normalized);
  EXPECT_EQ(instance.Plugin().GetParam(kMix)->Value(), 100.0);
  // For Oversampling, "0.5" is half a step and rounds up to on. Rendering one block afterwards
  // yields a single latency report of 64.
  parameters.GetParameterValueFromString("6", &normalized, "0.5");
  parameters.SetParameterNormalizedValue("6", normalized);
  std::vector<std::vector<float>> in(2, std::vector<float>(16)), out(2, std::vector<float>(16));
  instance.Render(in, out);
  EXPECT_EQ(instance.mController.TakeLatencyReports(), (std::vector<int32_t>{64})); // oversampling on

  // Plug-in IDs run only from "1" to "7". "0", "8", plain text, a number with trailing text, the
  // empty string and a negative number are all refused.
  for (const char* bad : {"0", "8", "x", "1x", "", "-1"})
    EXPECT_EQ(parameters.SetParameterNormalizedValue(bad, 0.5), AAX_ERROR_INVALID_PARAMETER_ID) << bad;
  // A valid ID with a NaN value is refused as out of range.
  EXPECT_EQ(parameters.SetParameterNormalizedValue("1", std::nan("")), AAX_ERROR_ARGUMENT_OUT_OF_RANGE);
  // Texts that are no number, or none a double holds, are refused, as the SDK base refuses them.
  for (const char* bad : {"loud", "1e999", "-1e999", "1e-400", "nan", "inf"})
  {
    EXPECT_EQ(parameters.GetParameterValueFromString("1", &normalized, bad),
              AAX_ERROR_INVALID_STRING_CONVERSION)
        << bad;
    EXPECT_EQ(parameters.GetParameterValueFromString(kAAXMasterBypassID, &normalized, bad),
              AAX_ERROR_INVALID_STRING_CONVERSION)
        << bad;
  }
  // None of the refused calls reached Vyre, which keeps its default of 0.
  EXPECT_EQ(instance.Plugin().GetParam(kDrive)->Value(), 0.0);
}

TEST(HostTrafficTest, EditorChangesReachTheHostsCopyBetweenTouchAndRelease)
{
  AaxInstance instance;
  // Empties the events recorded while the instance was set up, so only this exchange is compared.
  instance.mController.Delegate().TakeEvents();
  auto& plugin = instance.Plugin();
  plugin.BeginInformHostOfParamChangeFromUI(kShape);
  plugin.SendParameterValueFromUI(kShape, 0.25);
  plugin.EndInformHostOfParamChangeFromUI(kShape);
  // kShape is plug-in index 3, reported under host ID "4". The value arrives between touch and
  // release, and 0.25 normalised is Shape 25.
  EXPECT_EQ(instance.mController.Delegate().TakeEvents(),
            (std::vector<std::string>{"touch 4", "value 4", "release 4"}));
  EXPECT_EQ(instance.mController.Delegate().HostValue("4"), 0.25);
  auto expected = MakeReference();
  expected->SetShape(25.0);
  EXPECT_TRUE(RendersLike(plugin, *expected));
}

TEST(HostTrafficTest, MonoRendersSilenceIntoTheSecondInputAndDiscardsTheSecondOutput)
{
  AaxInstance mono, stereo;
  for (AaxInstance* instance : {&mono, &stereo})
  {
    // Both instances get the same settings: "1" Vyre at 0.8 normalised (80) and "4" Shape at 0.3
    // (30).
    instance->Parameters().SetParameterNormalizedValue("1", 0.8);
    instance->Parameters().SetParameterNormalizedValue("4", 0.3);
  }
  std::vector<std::vector<float>> monoIn(1, std::vector<float>(300)), monoOut(1, std::vector<float>(300));
  std::vector<std::vector<float>> stereoIn(2, std::vector<float>(300)), stereoOut(2, std::vector<float>(300));
  for (int i = 0; i < 300; ++i)
    monoIn[0][i] = stereoIn[0][i] = static_cast<float>(std::sin(i * 0.05) * 0.7);
  mono.Render(monoIn, monoOut);
  stereo.Render(stereoIn, stereoOut);
  // The stereo instance's second input is all zero, like the silence fed into the mono instance,
  // so their first outputs match. The inequality shows that the settings changed the signal.
  EXPECT_EQ(monoOut[0], stereoOut[0]);
  EXPECT_NE(monoOut[0], monoIn[0]);
}

TEST(HostTrafficTest, TheMasterBypassPassesInputThroughTheLatencyDelayWithoutProcessing)
{
  AaxInstance instance, unbypassed;
  constexpr int kFrames = 256;
  std::vector<std::vector<float>> in(2, std::vector<float>(kFrames)), out(2, std::vector<float>(kFrames));
  std::vector<std::vector<float>> expected = out;
  int t = 0;
  // Fills both channels with a ramp that continues across calls through t, so each output value
  // shows which input frame it came from.
  auto fill = [&]
  {
    for (int i = 0; i < kFrames; ++i, ++t)
      in[0][i] = in[1][i] = static_cast<float>(t) / 1024.0f;
  };
  for (AaxInstance* i : {&instance, &unbypassed})
    i->Parameters().SetParameterNormalizedValue("6", 1.0); // oversampling: latency 64
  fill();
  instance.Render(in, out);
  unbypassed.Render(in, expected);
  // The bypassed instance reports the latency of 64 that oversampling brings.
  ASSERT_EQ(instance.mController.TakeLatencyReports(), (std::vector<int32_t>{64}));

  auto& parameters = instance.Parameters();
  parameters.SetParameterNormalizedValue("MasterBypassID", 1.0);
  EXPECT_EQ(ValueString(parameters, "MasterBypassID"), "bypass");
  // Vyre at full is set while bypassed, and it must not show in the output.
  parameters.SetParameterNormalizedValue("1", 1.0);
  fill();
  instance.Render(in, out);
  // Frame i of the second block is input frame 256 + i delayed by 64. Frame 0, for example,
  // carries input frame 192 from the first block, so the delay had been filled before the bypass.
  for (int i = 0; i < kFrames; ++i)
    ASSERT_EQ(out[1][i], static_cast<float>(kFrames + i - 64) / 1024.0f) << i;

  // Block processing did not run: once the master bypass is off again, the instance goes on from where it
  // was before the bypassed block, like one that never saw that block.
  parameters.SetParameterNormalizedValue("MasterBypassID", 0.0);
  // The comparison instance gets Vyre at full only now, so both hold the same settings for the
  // next block.
  unbypassed.Parameters().SetParameterNormalizedValue("1", 1.0);
  fill();
  instance.Render(in, out);
  unbypassed.Render(in, expected);
  EXPECT_EQ(out, expected);
}

} // namespace
