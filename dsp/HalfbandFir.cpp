#include "HalfbandFir.h"

#include <cmath>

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

// A zero tap times the sum of two samples is a zero, which leaves any sum unchanged but for the sign of a
// zero result, and the offset taken off afterwards is never zero. That holds while both samples are below
// 2^1023 in magnitude: their sum is then finite. NaN and infinities fail the test too.
inline bool IsUnsafe(double v)
{
  return !(std::fabs(v) < 0x1p1023);
}

// The odd taps' products summed in increasing tap order, then the centre tap's.
inline double OddTapSum(const double* h)
{
  double acc = kHalfbandCoeffs[1] * (h[1] + h[kOldest - 1]);
  for (int k = 3; k < kCentre; k += 2)
    acc = acc + kHalfbandCoeffs[k] * (h[k] + h[kOldest - k]);
  return acc;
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

const double* HalfbandFir::Store(double x)
{
  mOffset = -mOffset;
  const double v = x + mOffset;
  mNewest = mNewest == 0 ? kOldest : mNewest - 1;
  // The slot is that of the sample now kHalfbandTaps calls old, which leaves the window.
  mUnsafeCount += static_cast<int32_t>(IsUnsafe(v)) - static_cast<int32_t>(IsUnsafe(mRing[mNewest]));
  mRing[mNewest] = v;
  mRing[mNewest + kHalfbandTaps] = v;
  return mRing + mNewest;
}

double HalfbandFir::Filter(const double* h) const
{
  double acc;
  if (mUnsafeCount == 0)
    acc = OddTapSum(h);
  else
  {
    acc = kHalfbandCoeffs[0] * (h[0] + h[kOldest]);
    for (int k = 1; k < kCentre; ++k)
      acc = acc + kHalfbandCoeffs[k] * (h[k] + h[kOldest - k]);
  }
  acc = acc + kHalfbandCoeffs[kCentre] * h[kCentre];
  return acc - mOffset;
}

double HalfbandFir::Process(double x)
{
  mInterpolations = 0;
  return Filter(Store(x));
}

void HalfbandFir::Interpolate(double x, double& y0, double& y1)
{
  const double* h = Store(x);
  if (mUnsafeCount == 0 && mInterpolations >= kCentre)
  {
    // Odd slots hold the previous second calls' stored zeros; the offset of those calls is the one that
    // the next store will flip to.
    const double acc = kOddSlotSums[mOffset > 0.0 ? 1 : 0];
    y0 = (acc + kHalfbandCoeffs[kCentre] * h[kCentre]) - mOffset;
  }
  else
    y0 = Filter(h);
  y1 = Filter(Store(0.0));
  if (mInterpolations < kCentre)
    ++mInterpolations;
}

double HalfbandFir::Decimate(double x0, double x1)
{
  mInterpolations = 0;
  const double y = Filter(Store(x0));
  Store(x1);
  return y;
}

void HalfbandFir::Reset()
{
  for (double& h : mRing)
    h = 0.0;
  mNewest = 0;
  mUnsafeCount = 0;
  mInterpolations = 0;
}
