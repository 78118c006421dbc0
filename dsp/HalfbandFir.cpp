#include "HalfbandFir.h"

#include <cmath>
#include <cstring>

#include "Pair.h"

namespace vornix::dsp
{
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
constexpr int kLanes = 16;

// The odd taps' products summed in increasing tap order; other[m] is the sample 2m + 1 calls old.
inline double OddTapSum(const double* other)
{
  double acc = kHalfbandCoeffs[1] * (other[0] + other[kCentre - 1]);
  for (int m = 1; m < kCentre / 2; ++m)
    acc = acc + kHalfbandCoeffs[2 * m + 1] * (other[m] + other[kCentre - 1 - m]);
  return acc;
}

// OddTapSum for kLanes calls of one parity, a pair of calls apart, each in its own order: phase holds the
// other parity's samples newest first, and lane j's predecessor sits at phase[base[j / 2] + 1 - j % 2].
inline void OddTapSums(const double* phase, const int32_t* base, Pair* sum)
{
  constexpr int kPairs = kLanes / 2;
  const Pair c1 = Splat(kHalfbandCoeffs[1]);
  for (int j = 0; j < kPairs; ++j)
    sum[j] = c1 * (LoadPair(phase + base[j]) + LoadPair(phase + base[j] + kCentre - 1));
  for (int m = 1; m < kCentre / 2; ++m)
  {
    const Pair c = Splat(kHalfbandCoeffs[2 * m + 1]);
    for (int j = 0; j < kPairs; ++j)
      sum[j] = sum[j] + c * (LoadPair(phase + base[j] + m) + LoadPair(phase + base[j] + kCentre - 1 - m));
  }
}

// What OddTapSum gives when every sample of the other parity is `stored`.
double ConstantOddTapSum(double stored)
{
  double other[kCentre];
  for (double& v : other)
    v = stored;
  return OddTapSum(other);
}

// The stored value of an interpolation's second call: +0.0 plus the offset of that call. Every filter
// starts with the positive offset and flips it before each store, so the second calls of an unbroken run
// of interpolations all store the same one of the two.
const double kOddSlotSums[2] = {ConstantOddTapSum(0.0 + kDenormalOffset),
                                ConstantOddTapSum(0.0 + -kDenormalOffset)};
} // namespace

double HalfbandFir::Filter(const double* same, const double* other, bool full, double offset)
{
  double acc;
  if (full)
  {
    // Tap k meets the sample k calls old: same[k / 2] for even k, other[(k - 1) / 2] for odd k.
    auto h = [same, other](int k) { return k % 2 == 0 ? same[k / 2] : other[(k - 1) / 2]; };
    acc = kHalfbandCoeffs[0] * (h(0) + h(kOldest));
    for (int k = 1; k < kCentre; ++k)
      acc = acc + kHalfbandCoeffs[k] * (h(k) + h(kOldest - k));
  }
  else
    acc = OddTapSum(other);
  acc = acc + kHalfbandCoeffs[kCentre] * same[kCentre / 2];
  return acc - offset;
}

void HalfbandFir::FilterRun(int n, double offset, double* y) const
{
  const double* same = mPhase[mRunSide];
  const double* other = mPhase[1 - mRunSide];
  int i = 0;
  while (i < n)
  {
    bool together = i + kLanes <= n;
    for (int j = i; together && j < i + kLanes; ++j)
      together = !mRunFull[j];
    if (!together)
    {
      y[i] = Filter(same + mRunSame[i], other + mRunOther[i], mRunFull[i], offset);
      ++i;
      continue;
    }
    // Each later call's predecessor is one slot newer, so a pair of lanes loads as one.
    int32_t base[kLanes / 2];
    for (int j = 0; j < kLanes / 2; ++j)
      base[j] = mRunOther[i + 2 * j + 1];
    Pair sum[kLanes / 2];
    OddTapSums(other, base, sum);
    for (int j = 0; j < kLanes / 2; ++j)
    {
      const int later = i + 2 * j + 1;
      const int earlier = i + 2 * j;
      y[later] = (sum[j][0] + kHalfbandCoeffs[kCentre] * same[mRunSame[later] + kCentre / 2]) - offset;
      y[earlier] = (sum[j][1] + kHalfbandCoeffs[kCentre] * same[mRunSame[earlier] + kCentre / 2]) - offset;
    }
    i += kLanes;
  }
}

double HalfbandFir::Process(double x)
{
  mInterpolations = 0;
  Store(x);
  const int side = static_cast<int>(mStored & 1);
  return Filter(mPhase[side] + mPhaseNewest[side], mPhase[1 - side] + mPhaseNewest[1 - side], HasUnsafe(),
                mOffset);
}

void HalfbandFir::InterpolateStore(int i, double x, double& y0)
{
  Store(x);
  const int side = static_cast<int>(mStored & 1);
  const double* same = mPhase[side] + mPhaseNewest[side];
  if (!HasUnsafe() && mInterpolations >= kCentre)
  {
    // The other parity holds the previous second calls' stored zeros; the offset of those calls is the
    // one that the next store flips to.
    const double acc = kOddSlotSums[mOffset > 0.0 ? 1 : 0];
    y0 = (acc + kHalfbandCoeffs[kCentre] * same[kCentre / 2]) - mOffset;
  }
  else
    y0 = Filter(same, mPhase[1 - side] + mPhaseNewest[1 - side], HasUnsafe(), mOffset);
  Store(0.0);
  mRunSame[i] = mPhaseNewest[1 - side];
  mRunOther[i] = mPhaseNewest[side];
  mRunFull[i] = HasUnsafe();
  // Every second call has the same parity and offset.
  mRunSide = 1 - side;
  if (mInterpolations < kCentre)
    ++mInterpolations;
}

double HalfbandFir::DecimateStore(int i, double x0, double x1)
{
  mInterpolations = 0;
  Store(x0);
  const int side = static_cast<int>(mStored & 1);
  mRunSide = side;
  mRunSame[i] = mPhaseNewest[side];
  mRunOther[i] = mPhaseNewest[1 - side];
  mRunFull[i] = HasUnsafe();
  const double offset = mOffset;
  Store(x1);
  return offset;
}

void HalfbandFir::InterpolateRun(const double* x, int n, double* y0, double* y1)
{
  for (int i = 0; i < n; ++i)
    InterpolateStore(i, x[i], y0[i]);
  FilterRun(n, mOffset, y1);
}

void HalfbandFir::DecimateRun(const double* x0, const double* x1, int n, double* y)
{
  double offset = 0.0;
  for (int i = 0; i < n; ++i)
    offset = DecimateStore(i, x0[i], x1[i]);
  FilterRun(n, offset, y);
}

void HalfbandFir::FilterFrame(const HalfbandFir& a, const HalfbandFir& b, double offsetA, double offsetB,
                              double* y)
{
  const double* sameA = a.mPhase[a.mRunSide] + a.mRunSame[0];
  const double* sameB = b.mPhase[b.mRunSide] + b.mRunSame[0];
  const double* otherA = a.mPhase[1 - a.mRunSide] + a.mRunOther[0];
  const double* otherB = b.mPhase[1 - b.mRunSide] + b.mRunOther[0];
  if (a.mRunFull[0] || b.mRunFull[0])
  {
    y[0] = Filter(sameA, otherA, a.mRunFull[0], offsetA);
    y[1] = Filter(sameB, otherB, b.mRunFull[0], offsetB);
    return;
  }
  Pair sum = Splat(kHalfbandCoeffs[1]) *
             (Pair{otherA[0], otherB[0]} + Pair{otherA[kCentre - 1], otherB[kCentre - 1]});
  for (int m = 1; m < kCentre / 2; ++m)
    sum = sum + Splat(kHalfbandCoeffs[2 * m + 1]) *
                    (Pair{otherA[m], otherB[m]} + Pair{otherA[kCentre - 1 - m], otherB[kCentre - 1 - m]});
  sum = sum + Splat(kHalfbandCoeffs[kCentre]) * Pair{sameA[kCentre / 2], sameB[kCentre / 2]};
  y[0] = sum[0] - offsetA;
  y[1] = sum[1] - offsetB;
}

void HalfbandFir::InterpolateFrame(HalfbandFir& a, HalfbandFir& b, const double* x, double* y0, double* y1)
{
  a.InterpolateStore(0, x[0], y0[0]);
  b.InterpolateStore(0, x[1], y0[1]);
  FilterFrame(a, b, a.mOffset, b.mOffset, y1);
}

void HalfbandFir::DecimateFrame(HalfbandFir& a, HalfbandFir& b, const double* x0, const double* x1, double* y)
{
  const double offsetA = a.DecimateStore(0, x0[0], x1[0]);
  const double offsetB = b.DecimateStore(0, x0[1], x1[1]);
  FilterFrame(a, b, offsetA, offsetB, y);
}

void HalfbandFir::Reset()
{
  for (auto& side : mPhase)
    for (double& h : side)
      h = 0.0;
  mPhaseNewest[0] = 0;
  mPhaseNewest[1] = 0;
  mStored = 0;
  mLastUnsafe = -kHalfbandTaps;
  mInterpolations = 0;
}
} // namespace vornix::dsp
