/*
 * Checks DryDelay::Process(x, length) as a ring buffer: each output is the input from length calls
 * earlier, and the first calls read zeros. Outputs are compared bitwise, so -0.0, infinities and
 * the NaN payload must pass unchanged. Further tests cover a wrap when the length drops to or
 * below the write index, lengths of one or less acting as one, lengths above capacity clamped to
 * capacity, and Reset clearing the stored samples. Each test starts from a fresh heap instance.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "DryDelay.h"
#include "DspTestUtil.h"

using namespace vornix::dsp;

namespace
{
// Distinct inputs, led by the values that a gain stage could alter.
std::vector<double> Inputs(int n)
{
  std::vector<double> x = {-0.0, std::numeric_limits<double>::infinity(),
                           -std::numeric_limits<double>::infinity(), std::nan("0x5a5a"), 4.9e-324};
  // The rest are 0.25·i + 0.125, for example 1.375 at i = 5, which are distinct and exact in
  // binary.
  for (int i = static_cast<int>(x.size()); i < n; ++i)
    x.push_back(0.25 * i + 0.125);
  return x;
}

std::unique_ptr<DryDelay> NewDelay()
{
  return std::make_unique<DryDelay>();
}
} // namespace

TEST(DryDelay, DelaysBySixtyFourBitForBit)
{
  auto d = NewDelay();
  const std::vector<double> x = Inputs(300);
  for (int t = 0; t < static_cast<int>(x.size()); ++t)
  {
    const double y = d->Process(x[t], kDryDelayLength);
    ASSERT_EQ(Bits(y), Bits(t < kDryDelayLength ? 0.0 : x[t - kDryDelayLength])) << t;
    // mLastOut must mirror each returned sample.
    ASSERT_EQ(Bits(d->mLastOut), Bits(y));
  }
}

TEST(DryDelay, WrapsWhenTheLengthIsNotAboveTheWriteIndex)
{
  for (int32_t shorter : {10, 5})
  {
    auto d = NewDelay();
    const std::vector<double> x = Inputs(40);
    // Ten writes leave the write index at 10, which is not below either length.
    for (int t = 0; t < 10; ++t)
      d->Process(x[t], kDryDelayLength);
    // The index wraps to 0 before the read: the stored samples come out from slot 0 on.
    for (int t = 10; t < 40; ++t)
    {
      const int slot = (t - 10) % shorter;
      // For length 5, ticks 10..14 read x[0]..x[4], and tick 15 reads x[10], written at slot 0
      // five ticks earlier.
      const double expected = t - 10 < shorter ? x[slot] : x[t - shorter];
      ASSERT_EQ(Bits(d->Process(x[t], shorter)), Bits(expected)) << "length " << shorter << " tick " << t;
    }
  }
}

TEST(DryDelay, LengthOfOneOrBelowDelaysByOneSample)
{
  for (int32_t length : {1, 0, -5, std::numeric_limits<int32_t>::min()})
  {
    auto d = NewDelay();
    double previous = 0.0;
    for (double x : Inputs(20))
    {
      ASSERT_EQ(Bits(d->Process(x, length)), Bits(previous)) << length;
      previous = x;
    }
  }
}

TEST(DryDelay, ResetMidRunReleasesNothingStoredBefore)
{
  auto d = NewDelay();
  for (double x : Inputs(100))
    d->Process(x, kDryDelayLength);
  d->Reset();
  EXPECT_EQ(d->mWriteIndex, 0);
  EXPECT_EQ(d->mLastOut, 0.0);
  EXPECT_EQ(d->mGain, 1.0f);

  for (int t = 0; t < kDryDelayLength; ++t)
    ASSERT_EQ(Bits(d->Process(100.0 + t, kDryDelayLength)), Bits(0.0)) << t;
  EXPECT_EQ(d->Process(0.0, kDryDelayLength), 100.0);
}

// The delay never runs past its buffer: a longer length acts as the full capacity.
TEST(DryDelay, LengthAboveCapacityIsHeldToCapacity)
{
  for (int32_t length : {kDryDelayCapacity + 1, std::numeric_limits<int32_t>::max()})
  {
    auto d = NewDelay();
    for (int t = 0; t < kDryDelayCapacity; ++t)
      ASSERT_EQ(d->Process(1.0 + t, length), 0.0);
    // The index reaches the capacity before it wraps, and the next call reads slot 0.
    EXPECT_EQ(d->mWriteIndex, kDryDelayCapacity);
    EXPECT_EQ(d->Process(-1.0, length), 1.0);
    EXPECT_EQ(d->Process(-2.0, length), 2.0);
    EXPECT_EQ(d->mWriteIndex, 2);
  }
}
