// The module's output under what hosts send: every sample rate a host may run at (and a rate that is none),
// block sizes from one frame to 16384, sizes that change from block to block, and every parameter changed on
// every frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <random>
#include <tuple>

#include "ValidationHost.h"

namespace vornix::validation
{
namespace
{

constexpr double kRate = 48000.0;

/** Full-scale noise, a long silence for every filter's tail to decay in, noise far below and far above full
 *  scale. */
Channels HardSignal(int numChannels)
{
  Channels signal = Noise(numChannels, 4096, 1.0f, 1);
  signal = Join(signal, Silence(numChannels, 16384));
  signal = Join(signal, Noise(numChannels, 4096, 1e-30f, 2));
  return Join(signal, Noise(numChannels, 4096, 1e4f, 3));
}

using RateCase = std::tuple<double, int, int>; // sample rate, oversampling, Shape

class RateValidation : public ::testing::TestWithParam<RateCase>
{
};

TEST_P(RateValidation, FiniteInputGivesFiniteNormalOutput)
{
  const auto [rate, oversampling, shape] = GetParam();
  Insert insert(
      2, rate,
      {{"Oversampling", std::to_string(oversampling)}, {"Shape", std::to_string(shape)}, {"Vyre", "60"}});
  EXPECT_EQ(FirstBadSample(insert.Render(HardSignal(2), {512})), "");
}

INSTANTIATE_TEST_SUITE_P(Rates, RateValidation,
                         ::testing::Combine(::testing::Values(8000.0, 11025.0, 16000.0, 22050.0, 44100.0,
                                                              48000.0, 88200.0, 96000.0, 192000.0, 384000.0,
                                                              0.0, -48000.0),
                                            ::testing::Values(0, 1), ::testing::Values(0, 100)),
                         [](const ::testing::TestParamInfo<RateCase>& info)
                         {
                           const double rate = std::get<0>(info.param);
                           return (rate < 0 ? "minus" + std::to_string(static_cast<int>(-rate))
                                            : std::to_string(static_cast<int>(rate))) +
                                  "Hz_Oversampling" + std::to_string(std::get<1>(info.param)) + "_Shape" +
                                  std::to_string(std::get<2>(info.param));
                         });

const std::vector<Setting> kColoured = {{"Vyre", "70"}, {"Shape", "60"}, {"Input", "6"}, {"Mix", "80"}};

std::vector<Setting> Coloured(int oversampling)
{
  std::vector<Setting> settings = kColoured;
  settings.push_back({"Oversampling", std::to_string(oversampling)});
  return settings;
}

/** 1, 2, 4 ... 16384 frames. */
std::vector<int32_t> Doubling()
{
  std::vector<int32_t> sizes;
  for (int32_t size = 1; size <= 16384; size *= 2)
    sizes.push_back(size);
  return sizes;
}

class BlockSizeValidation : public ::testing::TestWithParam<int>
{
protected:
  Channels Render(const std::vector<int32_t>& sizes)
  {
    Insert insert(2, kRate, Coloured(GetParam()));
    return insert.Render(mInput, sizes);
  }
  const Channels mInput = Noise(2, 40000, 0.8f, 7);
};

// The signal path keeps its state across blocks; with no block longer than the first, nothing resets it.
TEST_P(BlockSizeValidation, EveryFixedSizeGivesTheSameOutput)
{
  const Channels reference = Render({256});
  for (int32_t size : {1, 2, 3, 31, 64, 511, 1024, 1025, 4095, 4096, 4097, 8192, 16384})
  {
    SCOPED_TRACE("block size " + std::to_string(size));
    EXPECT_EQ(FirstDifference(Render({size}), reference), "");
  }
}

// A host that has announced its largest block sends it first or never exceeds it.
TEST_P(BlockSizeValidation, RandomSizesUpToTheFirstGiveTheSameOutput)
{
  std::mt19937 generator(9);
  std::uniform_int_distribution<int32_t> size(1, 16384);
  std::vector<int32_t> sizes(24);
  for (int32_t& s : sizes)
    s = size(generator);
  std::iter_swap(sizes.begin(), std::max_element(sizes.begin(), sizes.end()));
  const Channels reference = Render({256});
  EXPECT_EQ(FirstDifference(Render(sizes), reference), "");

  std::uniform_int_distribution<int32_t> small(1, 600);
  for (int32_t& s : sizes)
    s = small(generator);
  EXPECT_EQ(FirstDifference(Render(sizes), reference), "");
}

TEST_P(BlockSizeValidation, GrowingBlocksAfterTheLargestGiveTheSameOutput)
{
  std::vector<int32_t> sizes = Doubling();
  sizes.insert(sizes.begin(), sizes.back());
  EXPECT_EQ(FirstDifference(Render(sizes), Render({256})), "");
}

INSTANTIATE_TEST_SUITE_P(Oversampling, BlockSizeValidation, ::testing::Values(0, 1),
                         [](const ::testing::TestParamInfo<int>& info) { return info.param ? "On" : "Off"; });

// A block longer than the framework's current block size resets the processing first: that clears only the
// oversampling filters and the dry delays, which the path without oversampling does not use.
TEST(GrowingBlockValidation, WithoutOversamplingGrowingBlocksGiveTheSameOutput)
{
  const Channels input = Noise(2, 40000, 0.8f, 8);
  Insert growing(2, kRate, Coloured(0));
  Insert fixed(2, kRate, Coloured(0));
  EXPECT_EQ(FirstDifference(growing.Render(input, Doubling()), fixed.Render(input, {256})), "");
}

// With oversampling on and Mix 0 the output is the input delayed by 64 frames, less the tiny offset, so the
// dry delay's restart at a reset shows exactly: 64 frames of the offset alone, then the input again. A reset
// comes before each block longer than the framework's current block size (1,024 frames when the host
// announces none, then the longest block so far), also for blocks the framework processes in parts, and
// before no other.
TEST(GrowingBlockValidation, WithOversamplingAGrownBlockOnlyRestartsTheDelay)
{
  constexpr int64_t kLatency = 64;
  constexpr double kOffset = 1e-15;
  const Channels input = Noise(2, 32767, 0.8f, 10);
  Insert insert(2, kRate, {{"Oversampling", "1"}, {"Mix", "0"}, {"Vyre", "90"}, {"Shape", "100"}});
  const auto expected = [&](size_t channel, int64_t frame, int64_t restart)
  {
    const double dry =
        frame - kLatency >= restart ? input[channel][static_cast<size_t>(frame - kLatency)] : 0.0;
    return static_cast<float>(dry - kOffset);
  };
  Channels output = Silence(2, 32767), copy = input;
  int64_t start = 0, restart = 0, blockSize = 1024;
  std::vector<int64_t> resets, expectedResets;
  for (int32_t size : Doubling())
  {
    float* in[2] = {copy[0].data() + start, copy[1].data() + start};
    float* out[2] = {output[0].data() + start, output[1].data() + start};
    insert.RenderBlock(in, out, size);
    const auto matches = [&](int64_t restartAt)
    {
      for (size_t c = 0; c < 2; ++c)
        for (int64_t i = start; i < start + size; ++i)
          if (output[c][static_cast<size_t>(i)] != expected(c, i, restartAt))
            return false;
      return true;
    };
    if (size > blockSize)
    {
      expectedResets.push_back(start);
      blockSize = size;
    }
    if (!matches(restart))
    {
      EXPECT_TRUE(matches(start)) << "the block at frame " << start
                                  << " is neither the delayed input nor a restart";
      restart = start;
      resets.push_back(start);
    }
    start += size;
  }
  // Blocks of 2,048 to 16,384 frames; those above 4,096 are processed in parts.
  EXPECT_EQ(resets, expectedResets);
  EXPECT_EQ(resets.size(), 4u);
}

// Every parameter, the master bypass included, takes a new value before every frame.
TEST(AudioRateValidation, EveryParameterChangedOnEveryFrame)
{
  const Channels input = Noise(2, 3000, 1.0f, 11);
  std::mt19937 generator(12);
  std::uniform_real_distribution<double> normalized(0.0, 1.0);
  const std::vector<host::ParameterInfo> parameters = Insert(2, kRate).Host().Parameters();
  std::vector<std::vector<std::string>> groups;
  for (const host::ParameterInfo& parameter : parameters)
    groups.push_back({parameter.mId});
  groups.emplace_back();
  for (const host::ParameterInfo& parameter : parameters)
    groups.back().push_back(parameter.mId); // all of them at once

  for (const std::vector<std::string>& ids : groups)
  {
    SCOPED_TRACE(ids.size() == 1 ? "parameter " + ids[0] : "every parameter");
    Insert insert(2, kRate, {{"Oversampling", "1"}});
    Channels output = Silence(2, 3000), copy = input;
    std::map<std::string, double> sent;
    for (size_t i = 0; i < 3000; ++i)
    {
      for (const std::string& id : ids)
      {
        sent[id] = normalized(generator);
        insert.SetNormalized(id, sent[id]);
      }
      float* in[2] = {&copy[0][i], &copy[1][i]};
      float* out[2] = {&output[0][i], &output[1][i]};
      insert.RenderBlock(in, out, 1);
    }
    EXPECT_EQ(FirstBadSample(output), "");

    // The host's copies hold what was sent, the master bypass and the switches settled where the last values
    // put them, and the next block reports the latency those give.
    for (const auto& [id, value] : sent)
      EXPECT_EQ(insert.Host().HostValue(id), value) << id;
    const std::string bypassId = insert.Host().MasterBypassId();
    if (sent.count(bypassId))
    {
      EXPECT_EQ(insert.Plain("Master Bypass"), sent[bypassId] >= 0.5 ? 1.0 : 0.0);
    }
    insert.SetMasterBypass(false);
    const Channels tail = insert.Render(Noise(2, 64, 1.0f, 13), {64});
    EXPECT_EQ(FirstBadSample(tail), "");
    const bool oversampled = insert.Plain("Oversampling") == 1.0 && insert.Plain("Bypass") == 0.0;
    EXPECT_EQ(insert.ReportedLatency(), oversampled ? 64 : 0);

    // The state the changes left behind survives a save and a restore.
    const std::vector<unsigned char> chunk = insert.SaveChunk();
    Insert restored(2, kRate);
    restored.RestoreChunk(chunk);
    EXPECT_EQ(restored.SaveChunk(), chunk);
    for (const host::ParameterInfo& parameter : parameters)
    {
      if (parameter.mId != bypassId)
      {
        EXPECT_EQ(restored.Plain(parameter.mName), insert.Plain(parameter.mName)) << parameter.mName;
      }
    }
  }
}

} // namespace
} // namespace vornix::validation
