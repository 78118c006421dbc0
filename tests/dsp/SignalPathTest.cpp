/*
 * Tests the saturation curve and the stereo signal path, checking most results bit for bit through
 * Bits so that -0.0 and NaN payloads count. Saturate is called directly with an angle of (drive +
 * 0.1) / 200 × pi and that angle's sine. Each path test builds a PathRunner, applies settings
 * through Path() before Run, and compares the latency Run returns with the expected delay. Some
 * tests call ProcessAudioBlock directly, with null buffers or with one buffer used for both input
 * and output, and then inspect the designed filter and delay state.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "DspTestUtil.h"
#include "Saturate.h"
#include "SignalPath.h"

using namespace vornix::dsp;

namespace
{
constexpr double kPi = 3.141592653589793;
const double kNan = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

// Away from the defaults, so that every stage contributes.
void Colour(PathRunner& r)
{
  r.Path().SetDrive(70.0);
  r.Path().SetInputGain(4.0);
  r.Path().SetOutputGain(12.0);
  r.Path().SetShape(60.0);
}

// Compares bit patterns rather than values, because == treats -0.0 as equal to 0.0 and NaN as
// unequal to itself. ASSERT stops at the first differing frame.
void ExpectSameBits(const std::vector<double>& a, const std::vector<double>& b)
{
  // Checks the sizes first so that indexing b inside the loop stays in range.
  ASSERT_EQ(a.size(), b.size());
  for (size_t i = 0; i < a.size(); ++i)
    ASSERT_EQ(Bits(a[i]), Bits(b[i])) << "frame " << i << ": " << a[i] << " vs " << b[i];
}
} // namespace

TEST(Saturate, LimitsNonFiniteAndOutOfRangeInputs)
{
  // The angle for drive 50 is (50.1 / 200) × pi, about 0.25 pi.
  const double angle = (50.1 / 200.0) * kPi;
  const double sinAngle = std::sin(angle);
  // NaN goes to the upper limit, not the lower one.
  EXPECT_EQ(Saturate(kNan, angle, sinAngle), 1.0);
  EXPECT_EQ(Saturate(kInf, angle, sinAngle), 1.0);
  EXPECT_EQ(Saturate(-kInf, angle, sinAngle), -1.0);
  EXPECT_EQ(Saturate(7.0, angle, sinAngle), 1.0);
  EXPECT_EQ(Saturate(-7.0, angle, sinAngle), -1.0);
  // Inside ±1 the curve is sin(x × angle) / sin(angle), which gives exactly 1 at x = 1.
  EXPECT_EQ(Saturate(0.5, angle, sinAngle), std::sin(0.5 * angle) / sinAngle);
}

// Above drive 100 the sine overshoots near the ends of the range; the result is held at exactly +-1.
TEST(Saturate, FullDriveHoldsTheEndsAtExactlyOne)
{
  // At drive 100 the angle is just above pi/2, so sin(c × angle) reaches sin(angle) again at c ×
  // angle = pi − angle.
  const double angle = (100.1 / 200.0) * kPi;
  const double sinAngle = std::sin(angle);
  // For every c from the knee up to 1, sin(c × angle) ≥ sin(angle). Here knee = 0.4995 / 0.5005 ≈
  // 0.998, so the ratio would pass 1 without the hold.
  const double knee = (kPi - angle) / angle;
  // Guards against an empty sweep range.
  ASSERT_LT(knee, 0.999);
  for (double c = knee + 1e-9; c <= 1.0; c += 1e-5)
  {
    ASSERT_EQ(Saturate(c, angle, sinAngle), 1.0) << c;
    ASSERT_EQ(Saturate(-c, angle, sinAngle), -1.0) << c;
  }
  // Below the knee the curve still stays under 1.
  EXPECT_LT(Saturate(0.99, angle, sinAngle), 1.0);
}

TEST(Saturate, LowestDriveIsNearlyTheIdentity)
{
  // With an angle of 0.0005 pi, sin(c × a) / sin(a) differs from c by less than 1e-6 across [-1,
  // 1].
  const double angle = (0.1 / 200.0) * kPi;
  for (double c = -1.0; c <= 1.0; c += 0.01)
    ASSERT_NEAR(Saturate(c, angle, std::sin(angle)), c, 1e-6) << c;
}

TEST(SignalPath, DefaultSettingsTurnSilenceIntoATinyNegativeValue)
{
  PathRunner r;
  const std::vector<double> silence(512, 0.0);
  std::vector<double> l, rr;
  // Without oversampling the reported latency is 0.
  EXPECT_EQ(r.Run(silence, silence, l, rr), 0);
  for (size_t i = 0; i < silence.size(); ++i)
  {
    ASSERT_GT(l[i], -3.9e-19) << i;
    ASSERT_LT(l[i], -3.7e-19) << i;
    // Both channels get the same input, so their outputs must match bit for bit.
    ASSERT_EQ(Bits(l[i]), Bits(rr[i])) << i;
  }
}

// With no wet share the output is the dry input less the offset; the Output gain has no effect.
TEST(SignalPath, MixZeroPassesTheDrySignal)
{
  for (double oversampling : {0.0, 1.0})
  {
    SCOPED_TRACE(oversampling);
    PathRunner r;
    Colour(r);
    r.Path().SetMix(0.0);
    r.Path().SetOversampling(oversampling != 0.0);
    // While oversampling, the dry signal is delayed by kDryDelayLength frames, and Run reports
    // that delay.
    const int delay = oversampling == 1.0 ? kDryDelayLength : 0;
    const std::vector<double> inL = TestSignal(300, r.mSampleRate, 200.0, 3000.0, 0.9);
    const std::vector<double> inR = TestSignal(300, r.mSampleRate, 330.0, 7000.0, 0.4);
    std::vector<double> l, rr;
    EXPECT_EQ(r.Run(inL, inR, l, rr), delay);
    for (int i = 0; i < 300; ++i)
    {
      // The first delay frames come out of the silent delay line, so they are 0 minus the offset.
      ASSERT_EQ(Bits(l[i]), Bits((i < delay ? 0.0 : inL[i - delay]) - 1e-15)) << i;
      ASSERT_EQ(Bits(rr[i]), Bits((i < delay ? 0.0 : inR[i - delay]) - 1e-15)) << i;
    }
  }
}

// Bypass copies the input bit for bit, undelayed, while every filter and delay runs on as if active.
TEST(SignalPath, BypassCopiesInputAndKeepsStateRunning)
{
  // Both runners get identical settings, so any difference after bypass ends can only come from
  // state that stopped advancing.
  PathRunner bypassed, active;
  for (PathRunner* r : {&bypassed, &active})
  {
    Colour(*r);
    r->Path().SetMix(60.0);
    r->Path().SetOversampling(true);
  }
  bypassed.Path().SetBypass(true);

  std::vector<double> inL = TestSignal(200, 48000.0, 100.0, 5000.0, 0.8);
  const std::vector<double> inR = TestSignal(200, 48000.0, 60.0, 900.0, 1.5);
  // Negative zero, a NaN with a payload, infinity and the smallest subnormal all test that the
  // copy is exact.
  inL[3] = -0.0;
  inL[4] = std::nan("0x123");
  inL[5] = kInf;
  inL[6] = 4.9e-324;
  std::vector<double> l, rr, l2, r2;
  // Bypass reports no latency even with oversampling on.
  EXPECT_EQ(bypassed.Run(inL, inR, l, rr), 0);
  ExpectSameBits(l, inL);
  ExpectSameBits(rr, inR);
  // The active runner processes the same block so that its state advances in step with the
  // bypassed one.
  active.Run(inL, inR, l2, r2);

  bypassed.Path().SetBypass(false);
  const std::vector<double> nextL = TestSignal(300, 48000.0, 440.0, 2000.0, 0.5);
  // The outputs match the never-bypassed runner only if the filters, halfbands and delays ran
  // during bypass.
  EXPECT_EQ(bypassed.Run(nextL, nextL, l, rr), 64);
  active.Run(nextL, nextL, l2, r2);
  ExpectSameBits(l, l2);
  ExpectSameBits(rr, r2);
}

// No frame is touched, yet the block-start designs and the latency step still run.
TEST(SignalPath, NonPositiveFrameCountOnlyDesignsAndReportsLatency)
{
  // The counts include INT_MIN. The buffers are null, so any frame access would fault.
  for (int n : {0, -1, std::numeric_limits<int>::min()})
  {
    SCOPED_TRACE(n);
    PathRunner r;
    r.Path().SetDrive(50.0);
    r.Path().SetShape(30.0);
    r.Path().SetOversampling(true);
    double* none[2] = {nullptr, nullptr};
    // With oversampling on, the call still reports a latency of 64.
    EXPECT_EQ(r.mPath->ProcessAudioBlock(none, none, n, 44100.0), 64);

    const SignalPath& p = *r.mPath;
    EXPECT_EQ(p.mDerived.mAngle, (50.1 / 200.0) * kPi);
    EXPECT_EQ(p.mDerived.mSinAngle, std::sin((50.1 / 200.0) * kPi));
    const ChannelState& left = p.mChannels[0];
    const ChannelState& right = p.mChannels[1];
    const BiquadFilter* filters[] = {&left.mLowShelf, &right.mLowShelf, &left.mMidCut,
                                     &right.mMidCut,  &left.mHighShelf, &right.mHighShelf};
    const int32_t types[] = {kLowShelf, kLowShelf, kPeak, kPeak, kHighShelf, kHighShelf};
    const double fcs[] = {100.0, 100.0, 300.0, 300.0, 8000.0, 8000.0};
    for (int k = 0; k < 6; ++k)
    {
      EXPECT_EQ(filters[k]->mType, types[k]);
      // The centre frequencies are stored divided by the block's sample rate, for example 100 /
      // 44100.
      EXPECT_EQ(filters[k]->mFc, fcs[k] / 44100.0);
      // These are the Q and gain values expected with Shape 30.
      EXPECT_EQ(filters[k]->mQ, types[k] == kPeak ? 0.505 : 0.404);
      EXPECT_EQ(filters[k]->mGainDB, types[k] == kPeak ? -3.0 : 3.0);
      // An a0 other than 1 shows that coefficients were computed, not left at their initial value.
      EXPECT_NE(filters[k]->mA0, 1.0);
    }
  }
}

// Shape 0 hands the peak filters -0.0 dB, which designs as a flat boost.
TEST(SignalPath, ShapeZeroGivesThePeakFiltersNegativeZero)
{
  PathRunner r;
  double* none[2] = {nullptr, nullptr};
  r.mPath->ProcessAudioBlock(none, none, 0, 48000.0);
  for (const ChannelState& ch : r.mPath->mChannels)
  {
    // Bits distinguishes -0.0 from 0.0, which EXPECT_EQ on the doubles would not.
    EXPECT_EQ(Bits(ch.mMidCut.mGainDB), Bits(-0.0));
    // Equal a1 and b1 mean the peak filter's numerator matches its denominator, which makes it
    // flat.
    EXPECT_EQ(Bits(ch.mMidCut.mA1), Bits(ch.mMidCut.mB1));
  }
}

TEST(SignalPath, LatencyFollowsOversamplingAndBypass)
{
  struct Case
  {
    double mOversampling, mBypass;
    int mLatency;
  };
  // Latency appears only when oversampling is on and bypass is off.
  for (const Case& c : {Case{0, 0, 0}, Case{1, 0, 64}, Case{1, 1, 0}, Case{0, 1, 0}})
  {
    PathRunner r;
    r.Path().SetOversampling(c.mOversampling != 0.0);
    r.Path().SetBypass(c.mBypass != 0.0);
    std::vector<double> l, rr;
    EXPECT_EQ(r.Run(std::vector<double>(16, 0.1), std::vector<double>(16, 0.1), l, rr), c.mLatency)
        << c.mOversampling << " " << c.mBypass;
  }
}

// After a reset the dry delays start silent: nothing stored in an earlier oversampled run comes out.
TEST(SignalPath, OversamplingSwitchedOnAfterResetStartsSilent)
{
  PathRunner r;
  Colour(r);
  // Mix 0 leaves only the dry delay in the output, so stale delay contents would show up directly.
  r.Path().SetMix(0.0);
  const std::vector<double> in = TestSignal(200, 48000.0, 250.0, 4000.0, 0.7);
  std::vector<double> l, rr;

  r.Path().SetOversampling(true);
  EXPECT_EQ(r.Run(in, in, l, rr), 64);
  r.Path().SetOversampling(false);
  // Switching oversampling off reports 0, while the dry delays still hold samples from the first
  // run.
  EXPECT_EQ(r.Run(in, in, l, rr), 0);

  r.mPath->Reset();
  r.Path().SetOversampling(true);
  EXPECT_EQ(r.Run(in, in, l, rr), 64);
  for (int i = 0; i < 200; ++i)
  {
    // The first kDryDelayLength frames must be the cleared zeros, not samples from the earlier
    // runs.
    const double expected = (i < kDryDelayLength ? 0.0 : in[i - kDryDelayLength]) - 1e-15;
    ASSERT_EQ(Bits(l[i]), Bits(expected)) << i;
    ASSERT_EQ(Bits(rr[i]), Bits(expected)) << i;
  }
}

TEST(SignalPath, ResetSilencesHalfbandsAndDelaysOnly)
{
  PathRunner r;
  Colour(r);
  r.Path().SetOversampling(true);
  const std::vector<double> in = TestSignal(100, 48000.0, 250.0, 4000.0, 0.7);
  std::vector<double> l, rr;
  r.Run(in, in, l, rr);

  SignalPath& p = *r.mPath;
  // mOffset is captured before the reset, and the loop expects every halfband to keep this value.
  const double offset = p.mChannels[0].mUpFir.mOffset;
  // The shelf is copied before the reset to show that its Z1/Z2 state survives.
  const BiquadFilter shelf = p.mChannels[0].mLowShelf;
  p.Reset();
  for (const ChannelState& ch : p.mChannels)
  {
    for (const HalfbandFir* f : {&ch.mUpFir, &ch.mDownFir})
    {
      EXPECT_EQ(f->mOffset, offset);
      for (int age = 0; age < kHalfbandTaps; ++age)
        ASSERT_EQ(f->History(age), 0.0);
    }
    EXPECT_EQ(ch.mDryDelay.mWriteIndex, 0);
    for (int i = 0; i < kDryDelayLength; ++i)
      ASSERT_EQ(ch.mDryDelay.mBuffer[i], 0.0);
  }
  EXPECT_EQ(Bits(p.mChannels[0].mLowShelf.mZ1), Bits(shelf.mZ1));
  EXPECT_EQ(Bits(p.mChannels[0].mLowShelf.mZ2), Bits(shelf.mZ2));
  // Reset keeps the setting values.
  EXPECT_EQ(p.mValues.mOversampling, 2);
}

// The dry share carries a NaN input to the output at every mix (0 x NaN is NaN), 64 frames late while
// oversampling; the wet path turns it into a limited value.
TEST(SignalPath, NanInputReachesTheOutputThroughTheDryShare)
{
  for (double oversampling : {0.0, 1.0})
    for (double mix : {0.0, 50.0, 100.0})
    {
      SCOPED_TRACE(testing::Message() << "oversampling " << oversampling << " mix " << mix);
      PathRunner r;
      r.Path().SetMix(mix);
      r.Path().SetOversampling(oversampling != 0.0);
      std::vector<double> in = TestSignal(200, 48000.0, 300.0, 1200.0, 0.5);
      in[10] = kNan;
      std::vector<double> l, rr;
      r.Run(in, in, l, rr);
      // While oversampling, the NaN appears kDryDelayLength frames late.
      const int nanFrame = 10 + (oversampling == 1.0 ? kDryDelayLength : 0);
      for (int i = 0; i < 200; ++i)
        ASSERT_EQ(std::isnan(l[i]), i == nanFrame) << i;
    }
}

// Filter and delay state carries across blocks: any block split gives the same output.
TEST(SignalPath, BlockSplitDoesNotChangeTheOutput)
{
  const std::vector<double> inL = TestSignal(400, 48000.0, 90.0, 6000.0, 0.9);
  const std::vector<double> inR = TestSignal(400, 48000.0, 150.0, 11000.0, 0.6);
  for (double oversampling : {0.0, 1.0})
  {
    SCOPED_TRACE(oversampling);
    PathRunner whole, split;
    for (PathRunner* r : {&whole, &split})
    {
      Colour(*r);
      r->Path().SetMix(80.0);
      r->Path().SetOversampling(oversampling != 0.0);
    }
    std::vector<double> wholeL, wholeR;
    whole.Run(inL, inR, wholeL, wholeR);

    std::vector<double> splitL, splitR, l, rr;
    size_t start = 0;
    // The block sizes sum to the input's 400 frames and include a single frame and sizes that
    // don't align.
    for (size_t len : {1, 7, 64, 128, 200})
    {
      const std::vector<double> bl(inL.begin() + start, inL.begin() + start + len);
      const std::vector<double> br(inR.begin() + start, inR.begin() + start + len);
      split.Run(bl, br, l, rr);
      splitL.insert(splitL.end(), l.begin(), l.end());
      splitR.insert(splitR.end(), rr.begin(), rr.end());
      start += len;
    }
    ExpectSameBits(splitL, wholeL);
    ExpectSameBits(splitR, wholeR);
  }
}

TEST(SignalPath, InPlaceBuffersGiveTheSameOutput)
{
  // In one block at either rate, and in single frames, which take a way of their own.
  for (const auto& [oversampling, blockSize] :
       {std::pair{true, 150}, std::pair{false, 150}, std::pair{false, 1}, std::pair{true, 1}})
  {
    SCOPED_TRACE(testing::Message() << "oversampling " << oversampling << ", blocks of " << blockSize);
    PathRunner a, b;
    for (PathRunner* r : {&a, &b})
    {
      Colour(*r);
      r->Path().SetMix(50.0);
      r->Path().SetOversampling(oversampling);
    }
    const std::vector<double> inL = TestSignal(150, 48000.0, 90.0, 6000.0, 0.9);
    const std::vector<double> inR = TestSignal(150, 48000.0, 150.0, 1100.0, 0.6);
    std::vector<double> l, rr;
    a.Run(inL, inR, l, rr);

    std::vector<double> bufL = inL, bufR = inR;
    for (int start = 0; start < 150; start += blockSize)
    {
      // The same pointer array serves as input and output, so each frame is overwritten after it
      // is read.
      double* io[2] = {bufL.data() + start, bufR.data() + start};
      b.mPath->ProcessAudioBlock(io, io, blockSize, 48000.0);
    }
    ExpectSameBits(bufL, l);
    ExpectSameBits(bufR, rr);
  }
}
