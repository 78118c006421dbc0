#include "HalfbandFir.h"

#include <cmath>
#include <cstring>

#include "Pair.h"

const double kHalfbandCoeffs[kHalfbandUniqueTaps] = {
    0.0, -0.000005, 0.0, 0.000012, 0.0, -0.000025, 0.0, 0.000045, 0.0, -0.000075, 0.0, 0.000118,
    0.0, -0.00018,  0.0, 0.000264, 0.0, -0.000377, 0.0, 0.000524, 0.0, -0.000713, 0.0, 0.000954,
    0.0, -0.001255, 0.0, 0.001627, 0.0, -0.002082, 0.0, 0.002635, 0.0, -0.003301, 0.0, 0.004099,
    0.0, -0.005051, 0.0, 0.006187, 0.0, -0.007542, 0.0, 0.009163, 0.0, -0.011119, 0.0, 0.013505,
    0.0, -0.01647,  0.0, 0.020254, 0.0, -0.025272, 0.0, 0.032309, 0.0, -0.043056, 0.0, 0.061915,
    0.0, -0.105047, 0.0, 0.317956, 0.5};

namespace
{
constexpr int kCentre = kHalfbandTaps / 2;
constexpr int kOldest = kHalfbandTaps - 1;
// Windows summed side by side, so that their sums' chains of additions overlap.
constexpr int kLanes = 8;

// The odd taps' products summed in increasing tap order.
inline double OddTapSum(const double* h)
{
  double acc = kHalfbandCoeffs[1] * (h[1] + h[kOldest - 1]);
  for (int k = 3; k < kCentre; k += 2)
    acc = acc + kHalfbandCoeffs[k] * (h[k] + h[kOldest - k]);
  return acc;
}

// OddTapSum for kLanes calls of one parity, a pair of calls apart, each in its own order: phase holds the
// other parity's samples newest first, and lane j's call before it sits at phase[base[j / 2] + 1 - j % 2].
inline void OddTapSums(const double* phase, const int32_t* base, Pair* sum)
{
  constexpr int kPairs = kLanes / 2;
  const Pair c1 = {kHalfbandCoeffs[1], kHalfbandCoeffs[1]};
  for (int j = 0; j < kPairs; ++j)
    sum[j] = c1 * (LoadPair(phase + base[j]) + LoadPair(phase + base[j] + kCentre - 1));
  for (int m = 1; m < kCentre / 2; ++m)
  {
    const double tap = kHalfbandCoeffs[2 * m + 1];
    const Pair c = {tap, tap};
    for (int j = 0; j < kPairs; ++j)
      sum[j] = sum[j] + c * (LoadPair(phase + base[j] + m) + LoadPair(phase + base[j] + kCentre - 1 - m));
  }
}

// What OddTapSum gives for a window whose odd slots all hold `stored`.
double ConstantOddTapSum(double stored)
{
  double h[kHalfbandTaps];
  for (double& v : h)
    v = stored;
  return OddTapSum(h);
}

// The stored value of an interpolation's second call: +0.0 plus the offset of that call. Every filter
// starts with the positive offset and flips it before each store, so the second calls of an unbroken run
// of interpolations all store the same one of the two.
const double kOddSlotSums[2] = {ConstantOddTapSum(0.0 + kDenormalOffset),
                                ConstantOddTapSum(0.0 + -kDenormalOffset)};
} // namespace

double HalfbandFir::Filter(const double* h, bool full, double offset)
{
  double acc;
  if (full)
  {
    acc = kHalfbandCoeffs[0] * (h[0] + h[kOldest]);
    for (int k = 1; k < kCentre; ++k)
      acc = acc + kHalfbandCoeffs[k] * (h[k] + h[kOldest - k]);
  }
  else
    acc = OddTapSum(h);
  acc = acc + kHalfbandCoeffs[kCentre] * h[kCentre];
  return acc - offset;
}

void HalfbandFir::FilterRun(int n, double offset, double* y) const
{
  const double* phase = mPhase[mRunSide];
  int i = 0;
  while (i < n)
  {
    bool together = i + kLanes <= n;
    for (int j = i; together && j < i + kLanes; ++j)
      together = !mRunFull[j];
    if (!together)
    {
      y[i] = Filter(mRing + mRunStart[i], mRunFull[i], offset);
      ++i;
      continue;
    }
    // Each later call's predecessor is one slot newer, so a pair of lanes loads as one.
    int32_t base[kLanes / 2];
    for (int j = 0; j < kLanes / 2; ++j)
      base[j] = mRunPhase[i + 2 * j + 1];
    Pair sum[kLanes / 2];
    OddTapSums(phase, base, sum);
    for (int j = 0; j < kLanes / 2; ++j)
    {
      const int later = i + 2 * j + 1;
      const int earlier = i + 2 * j;
      y[later] = (sum[j][0] + kHalfbandCoeffs[kCentre] * mRing[mRunStart[later] + kCentre]) - offset;
      y[earlier] = (sum[j][1] + kHalfbandCoeffs[kCentre] * mRing[mRunStart[earlier] + kCentre]) - offset;
    }
    i += kLanes;
  }
}

double HalfbandFir::Process(double x)
{
  mInterpolations = 0;
  Store(x);
  return Filter(mRing + mNewest, HasUnsafe(), mOffset);
}

void HalfbandFir::InterpolateRun(const double* x, int n, double* y0, double* y1)
{
  for (int i = 0; i < n; ++i)
  {
    Store(x[i]);
    const double* h = mRing + mNewest;
    if (!HasUnsafe() && mInterpolations >= kCentre)
    {
      // The odd slots hold the previous second calls' stored zeros; the offset of those calls is the one
      // that the next store flips to.
      const double acc = kOddSlotSums[mOffset > 0.0 ? 1 : 0];
      y0[i] = (acc + kHalfbandCoeffs[kCentre] * h[kCentre]) - mOffset;
    }
    else
      y0[i] = Filter(h, HasUnsafe(), mOffset);
    Store(0.0);
    mRunStart[i] = mNewest;
    mRunPhase[i] = mPhaseNewest[1 - (mStored & 1)];
    mRunFull[i] = HasUnsafe();
    if (mInterpolations < kCentre)
      ++mInterpolations;
  }
  // Every second call has the same offset: the one in force now.
  mRunSide = static_cast<int32_t>(1 - (mStored & 1));
  FilterRun(n, mOffset, y1);
}

void HalfbandFir::DecimateRun(const double* x0, const double* x1, int n, double* y)
{
  mInterpolations = 0;
  double offset = 0.0;
  for (int i = 0; i < n; ++i)
  {
    Store(x0[i]);
    mRunStart[i] = mNewest;
    mRunPhase[i] = mPhaseNewest[1 - (mStored & 1)];
    mRunSide = static_cast<int32_t>(1 - (mStored & 1));
    mRunFull[i] = HasUnsafe();
    offset = mOffset;
    Store(x1[i]);
  }
  FilterRun(n, offset, y);
}

void HalfbandFir::Reset()
{
  for (double& h : mRing)
    h = 0.0;
  for (auto& side : mPhase)
    for (double& h : side)
      h = 0.0;
  mPhaseNewest[0] = 0;
  mPhaseNewest[1] = 0;
  mNewest = 0;
  mStored = 0;
  mLastUnsafe = -kHalfbandTaps;
  mInterpolations = 0;
}
