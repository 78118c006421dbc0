#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <limits>
#include <memory>
#include <vector>

#include "DspTestUtil.h"
#include "HalfbandFir.h"
#include "ReferenceModel.h"

using namespace vornix::dsp;

namespace
{
constexpr double kTapSum = 1.0 - 6e-6;

double Tap(int n)
{
  return kHalfbandCoeffs[n <= 64 ? n : 128 - n];
}
} // namespace

TEST(HalfbandFir, TapTableMatchesTheModel)
{
  for (int k = 0; k < kHalfbandUniqueTaps; ++k)
    EXPECT_EQ(Bits(kHalfbandCoeffs[k]), Bits(model::Tap(k))) << k;
}

// The sum runs in increasing tap order, so the result matches the model's convolution bit for bit; a
// reset in between returns both to silence with the offset running on.
TEST(HalfbandFir, MatchesTheModelBitForBit)
{
  const std::vector<double> x = TestSignal(400, 96000.0, 1000.0, 30000.0, 1.3);
  HalfbandFir f;
  model::Halfband m;
  for (size_t n = 0; n < x.size(); ++n)
  {
    if (n == 250)
    {
      f.Reset();
      m.mStored.assign(m.mStored.size() + 128, 0.0); // only silence within reach of the taps
    }
    ASSERT_EQ(Bits(f.Process(x[n])), Bits(m.Step(x[n]))) << n;
  }
}

// Checks the tap table itself: its structure and the response it must have.
TEST(HalfbandFir, TapTableHasTheHalfbandShape)
{
  double sum = 0.0;
  for (int n = 0; n < kHalfbandTaps; ++n)
    sum += Tap(n);
  EXPECT_NEAR(sum, kTapSum, 1e-15);

  EXPECT_EQ(kHalfbandCoeffs[64], 0.5);
  for (int k = 0; k < 64; ++k)
  {
    SCOPED_TRACE(k);
    if (k % 2 == 0)
    {
      EXPECT_EQ(kHalfbandCoeffs[k], 0.0);
      continue;
    }
    EXPECT_EQ(kHalfbandCoeffs[k] < 0.0, (k / 2) % 2 == 0); // 1, 5, 9, ... negative
    if (k > 1)
    {
      EXPECT_GT(std::fabs(kHalfbandCoeffs[k]), std::fabs(kHalfbandCoeffs[k - 2]));
    }
  }

  // Flat within 0.0001 dB up to 0.21 of the rate, at least 96 dB down from 0.28 on.
  for (double f = 0.0; f <= 0.5; f += 0.001)
  {
    std::complex<double> h = 0.0;
    for (int n = 0; n < kHalfbandTaps; ++n)
      h += Tap(n) * std::polar(1.0, -2.0 * 3.141592653589793 * f * n);
    const double db = 20.0 * std::log10(std::abs(h));
    if (f <= 0.21)
    {
      EXPECT_LT(std::fabs(db), 0.0001) << f;
    }
    if (f >= 0.28)
    {
      EXPECT_LT(db, -96.0) << f;
    }
  }
}

TEST(HalfbandFir, FirstOutputIsExactlyTheOffset)
{
  for (double x : {0.0, -0.0, 1.0, -1.0, 1e300, 4.9e-324})
  {
    HalfbandFir f;
    EXPECT_EQ(f.mOffset, kDenormalOffset);
    EXPECT_EQ(f.Process(x), 1e-15) << x;
    EXPECT_EQ(f.mOffset, -kDenormalOffset);
  }
}

TEST(HalfbandFir, ImpulseResponseIsTheTaps)
{
  HalfbandFir f;
  for (int n = 0; n < kHalfbandTaps + 20; ++n)
  {
    const double y = f.Process(n == 0 ? 1.0 : 0.0);
    EXPECT_NEAR(y, n < kHalfbandTaps ? Tap(n) : 0.0, 2e-15) << n;
  }
}

TEST(HalfbandFir, ConstantInputSettlesOnTheTapSum)
{
  HalfbandFir f;
  for (int n = 1; n <= 300; ++n)
  {
    const double y = f.Process(1.0);
    if (n >= kHalfbandTaps)
    {
      ASSERT_NEAR(y, kTapSum, 2e-15) << n;
    }
  }
}

// Reset silences the history but not the offset: the alternation goes on from the sign it had.
TEST(HalfbandFir, ResetKeepsTheOffsetAlternating)
{
  HalfbandFir f;
  for (int n = 0; n < 3; ++n)
    f.Process(0.25);
  ASSERT_EQ(f.mOffset, -kDenormalOffset);

  f.Reset();
  EXPECT_EQ(f.mOffset, -kDenormalOffset);
  EXPECT_EQ(f.Process(0.25), -1e-15); // flipped to +1e-15, only slot 0 filled
  EXPECT_EQ(f.mOffset, kDenormalOffset);

  // With the history full of offsets, each result is about -(tap sum) times its call's offset.
  for (int n = 2; n <= 300; ++n)
  {
    const double y = f.Process(0.0);
    if (n >= kHalfbandTaps)
    {
      ASSERT_NEAR(y, -f.mOffset * kTapSum, 1e-27) << n;
    }
  }
}

TEST(HalfbandFir, NonFiniteInputLeavesAfterTheLastTap)
{
  const double inf = std::numeric_limits<double>::infinity();
  {
    HalfbandFir f;
    f.Process(std::numeric_limits<double>::quiet_NaN());
    for (int n = 1; n < kHalfbandTaps; ++n)
      EXPECT_TRUE(std::isnan(f.Process(0.0))) << n;
    EXPECT_TRUE(std::isfinite(f.Process(0.0)));
  }
  {
    // Zero times infinity at the zero taps, infinity at the others.
    HalfbandFir f;
    EXPECT_TRUE(std::isnan(f.Process(inf)));
    for (int n = 1; n < kHalfbandTaps; ++n)
    {
      const double y = f.Process(0.0);
      if (Tap(n) == 0.0)
      {
        EXPECT_TRUE(std::isnan(y)) << n;
      }
      else
      {
        EXPECT_EQ(y, Tap(n) > 0.0 ? inf : -inf) << n;
      }
    }
    EXPECT_TRUE(std::isfinite(f.Process(0.0)));
  }
}
