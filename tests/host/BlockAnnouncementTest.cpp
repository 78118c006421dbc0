// The host's largest block, announced by its controller at initialisation, against the framework's reset for
// a block longer than the current block size.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "ModuleInstance.h"

namespace
{

using vornix::host::ModuleInstance;

constexpr double kSampleRate = 48000.0;

/** Renders a stereo tone in blocks of the given sizes through an instance opened with announced as its
 *  largest block (0: none), oversampling on. */
std::vector<float> Render(int32_t announced, const std::vector<int32_t>& blocks)
{
  std::string error;
  const std::unique_ptr<ModuleInstance> opened =
      ModuleInstance::Open(VORNIX_MODULE_PATH, AAX_eStemFormat_Stereo, kSampleRate, announced, error);
  EXPECT_TRUE(opened) << error;
  if (!opened)
    return {};
  vornix::host::HostInstance& instance = opened->Instance();
  EXPECT_EQ(instance.SetNormalized("6", 1.0), AAX_SUCCESS); // Oversampling
  EXPECT_EQ(instance.SetNormalized("1", 0.5), AAX_SUCCESS); // Vyre

  std::vector<float> output;
  int64_t frame = 0;
  for (const int32_t numFrames : blocks)
  {
    std::vector<float> inL(static_cast<size_t>(numFrames)), inR = inL, outL = inL, outR = inL;
    for (int32_t i = 0; i < numFrames; ++i)
    {
      inL[static_cast<size_t>(i)] = static_cast<float>(0.5 * std::sin(0.05 * static_cast<double>(frame + i)));
      inR[static_cast<size_t>(i)] = static_cast<float>(0.5 * std::sin(0.03 * static_cast<double>(frame + i)));
    }
    float* inputs[] = {inL.data(), inR.data()};
    float* outputs[] = {outL.data(), outR.data()};
    instance.Render(inputs, outputs, 2, numFrames, frame);
    output.insert(output.end(), outL.begin(), outL.end());
    frame += numFrames;
  }
  EXPECT_TRUE(opened->Close(error)) << error;
  return output;
}

/** The first frame at which a and b differ, or -1. */
long long FirstDifference(const std::vector<float>& a, const std::vector<float>& b)
{
  for (size_t i = 0; i < a.size() && i < b.size(); ++i)
    if (a[i] != b[i])
      return static_cast<long long>(i);
  return a.size() == b.size() ? -1 : static_cast<long long>(std::min(a.size(), b.size()));
}

TEST(BlockAnnouncementTest, ABlockLongerThanTheAnnouncedOneStillResetsTheProcessing)
{
  const struct
  {
    int32_t mAnnounced;
    std::vector<int32_t> mBlocks;
    long long mResetAt; // -1: never reset after the initialisation
  } cases[] = {
      {2048, {100, 1948}, -1},    // a timed change splits a block of the grid
      {0, {100, 1948}, 100},      // no announcement: processing starts at 1,024 frames
      {0, {1024, 1024, 7}, -1},   // ...and blocks that do not grow beyond it never reset
      {512, {512, 600}, 512},     // growing beyond the announced size resets, as it always has
      {64, {32, 64, 65, 65}, 96}, // once: the longer block is the current size afterwards
  };
  for (const auto& c : cases)
  {
    SCOPED_TRACE(::testing::Message() << "announced " << c.mAnnounced << ", reset at " << c.mResetAt);
    long long total = 0;
    for (const int32_t frames : c.mBlocks)
      total += frames;
    // The reference renders the same frames as one block with nothing announced: its only reset comes before
    // its first frame and changes nothing, so it does not rest on the announcement that is checked.
    const std::vector<float> reference = Render(0, {static_cast<int32_t>(total)});
    const std::vector<float> rendered = Render(c.mAnnounced, c.mBlocks);
    ASSERT_EQ(rendered.size(), static_cast<size_t>(total));
    EXPECT_EQ(FirstDifference(rendered, reference), c.mResetAt);
  }
}

} // namespace
