// The latency the module reports against the latency an impulse measures, the host's master bypass delayed
// by that latency, and the effect's own Bypass parameter passing its input through.
#include <gtest/gtest.h>

#include <cmath>
#include <tuple>

#include "ValidationHost.h"

namespace vornix::validation
{
namespace
{

constexpr double kRate = 44100.0;
constexpr int32_t kOversamplingLatency = 64;

/** The frame of the largest magnitude in either channel. */
int64_t PeakFrame(const Channels& output)
{
  int64_t peak = 0;
  float largest = -1.0f;
  for (const std::vector<float>& channel : output)
    for (size_t i = 0; i < channel.size(); ++i)
      if (std::fabs(channel[i]) > largest)
      {
        largest = std::fabs(channel[i]);
        peak = static_cast<int64_t>(i);
      }
  return peak;
}

using LatencyCase = std::tuple<int, int, bool>; // oversampling, Mix, master bypass

class LatencyValidation : public ::testing::TestWithParam<LatencyCase>
{
};

TEST_P(LatencyValidation, AnImpulseArrivesAfterTheReportedLatency)
{
  const auto [oversampling, mix, masterBypass] = GetParam();
  Insert insert(2, kRate, {{"Oversampling", std::to_string(oversampling)}, {"Mix", std::to_string(mix)}});
  insert.Render(Silence(2, 300), {100}); // the latency is reported at the end of a processed block
  insert.SetMasterBypass(masterBypass);
  Channels impulse = Silence(2, 1000);
  impulse[0][0] = 0.25f;
  impulse[1][0] = -0.25f;
  const Channels output = insert.Render(impulse, {128});

  EXPECT_EQ(insert.ReportedLatency(), oversampling ? kOversamplingLatency : 0);
  EXPECT_EQ(PeakFrame(output), insert.ReportedLatency());
}

INSTANTIATE_TEST_SUITE_P(Settings, LatencyValidation,
                         ::testing::Combine(::testing::Values(0, 1), ::testing::Values(0, 50, 100),
                                            ::testing::Bool()),
                         [](const ::testing::TestParamInfo<LatencyCase>& info)
                         {
                           return std::string("Oversampling") + std::to_string(std::get<0>(info.param)) +
                                  "_Mix" + std::to_string(std::get<1>(info.param)) +
                                  (std::get<2>(info.param) ? "_MasterBypass" : "");
                         });

class BypassValidation : public ::testing::TestWithParam<int>
{
protected:
  const Channels mInput = Noise(2, 6000, 1.0f, 21);
};

// The framework's delay is fed while the effect processes too, so the bypassed output lines up with the
// processed output from the first bypassed frame on.
TEST_P(BypassValidation, MasterBypassGivesTheInputDelayedByTheReportedLatency)
{
  Insert insert(2, kRate, {{"Oversampling", std::to_string(GetParam())}, {"Vyre", "80"}});
  Channels before(2), after(2);
  for (size_t c = 0; c < 2; ++c)
  {
    before[c].assign(mInput[c].begin(), mInput[c].begin() + 1000);
    after[c].assign(mInput[c].begin() + 1000, mInput[c].end());
  }
  insert.Render(before, {100});
  const int64_t latency = insert.ReportedLatency();
  EXPECT_EQ(latency, GetParam() ? kOversamplingLatency : 0);
  insert.SetMasterBypass(true);
  const Channels output = insert.Render(after, {100, 37, 1000});
  Channels expected = output;
  for (size_t c = 0; c < 2; ++c)
    for (size_t i = 0; i < expected[c].size(); ++i)
      expected[c][i] = mInput[c][1000 + i - static_cast<size_t>(latency)];
  EXPECT_EQ(FirstDifference(output, expected), "");
}

TEST_P(BypassValidation, TheBypassParameterGivesTheInput)
{
  for (const char* mix : {"0", "100"})
  {
    SCOPED_TRACE(std::string("Mix ") + mix);
    Insert insert(
        2, kRate,
        {{"Oversampling", std::to_string(GetParam())}, {"Vyre", "80"}, {"Mix", mix}, {"Bypass", "1"}});
    EXPECT_EQ(FirstDifference(insert.Render(mInput, {100, 37, 1000}), mInput), "");
    EXPECT_EQ(insert.ReportedLatency(), 0);
  }
}

INSTANTIATE_TEST_SUITE_P(Oversampling, BypassValidation, ::testing::Values(0, 1),
                         [](const ::testing::TestParamInfo<int>& info) { return info.param ? "On" : "Off"; });

} // namespace
} // namespace vornix::validation
