#pragma once

#include <cmath>
#include <cstdint>

namespace vornix::dsp
{
// 129-tap linear-phase half-band low-pass filter, used in pairs to interpolate and decimate by two around
// the saturation curve. A tiny offset whose sign alternates call by call is added to every stored sample
// and taken off the result, so that a silent input never decays into subnormal numbers.
//
// The sum runs over the taps in increasing order, the zero taps included, whenever that could matter: the
// even taps below the centre are zero, and a zero tap adds nothing while the two samples it multiplies are
// finite and their sum cannot overflow. The filter remembers when it last stored a sample for which that
// does not hold and forms the full sum while that sample is within reach of the taps, so the result is the
// same bit for bit as the sum over all 129 taps, NaN and infinities included.

constexpr int kHalfbandTaps = 129;
constexpr int kHalfbandUniqueTaps = kHalfbandTaps / 2 + 1; // taps 0..64; the rest mirror them
constexpr double kDenormalOffset = 1e-15;

// Taps 0 to 64; tap 128 - k equals tap k.
extern const double kHalfbandCoeffs[kHalfbandUniqueTaps];

class HalfbandFir
{
public:
  // The longest run that InterpolateRun and DecimateRun take at once.
  static constexpr int kMaxRun = 64;

  HalfbandFir() { Reset(); }

  // Stores x and returns the next filtered sample.
  double Process(double x);

  // Interpolation by two of n samples: the same as Process(x[i]) followed by Process(0.0) for each i in
  // turn, with their results in y0[i] and y1[i]. n <= kMaxRun.
  void InterpolateRun(const double* x, int n, double* y0, double* y1);

  // Decimation by two of n pairs: the same as Process(x0[i]) followed by Process(x1[i]) for each i in
  // turn, with the first result in y[i]; the second is never formed. n <= kMaxRun.
  void DecimateRun(const double* x0, const double* x1, int n, double* y);

  // InterpolateRun and DecimateRun of one frame for two filters at once (both channels), their sums formed
  // side by side: the same results as one-frame runs of each.
  static void InterpolateFrame(HalfbandFir& a, HalfbandFir& b, const double* x, double* y0, double* y1);
  static void DecimateFrame(HalfbandFir& a, HalfbandFir& b, const double* x0, const double* x1, double* y);

  // Silences the history; the offset keeps its sign.
  void Reset();

  // The sample stored `age` calls ago (0 the latest), 0 <= age < kHalfbandTaps.
  double History(int age) const
  {
    const int side = static_cast<int>((mStored - age) & 1);
    return mPhase[side][mPhaseNewest[side] + age / 2];
  }

  double mOffset = kDenormalOffset;

private:
  // Samples kept per parity: the window of one call stays readable for the rest of a run.
  static constexpr int kRingLength = 2 * kMaxRun + kHalfbandTaps;

  // Stores x plus the flipped offset.
  void Store(double x);
  // The sum over taps 0 to 64 in increasing tap order, less `offset`, of the window of a call whose own
  // sample is same[0] (older samples of its parity follow) and whose predecessor is other[0]: every tap
  // while `full`, else the odd taps and the centre only.
  static double Filter(const double* same, const double* other, bool full, double offset);
  // Filter for the windows of the run's calls (all of one parity, one pair of calls apart): those whose
  // flag is clear several at once, the others one by one.
  void FilterRun(int n, double offset, double* y) const;
  // Frame i of an interpolation run up to its second call's sum; frame i of a decimation run up to its
  // first call's sum, whose offset it returns.
  void InterpolateStore(int i, double x, double& y0);
  double DecimateStore(int i, double x0, double x1);
  // The sums of frame 0 of two runs (one per filter), side by side when neither needs every tap.
  static void FilterFrame(const HalfbandFir& a, const HalfbandFir& b, double offsetA, double offsetB,
                          double* y);

  // The samples split by the parity of their call, each half newest first and stored twice, kRingLength
  // slots apart, so that the last samples of each parity always lie in one piece from mPhaseNewest on and
  // nothing moves when a sample arrives. The odd taps of a call meet only the other parity's samples, and
  // those of consecutive calls of one parity lie side by side.
  double mPhase[2][2 * kRingLength];
  int32_t mPhaseNewest[2] = {0, 0};

  // Whether the window holds a sample for which a zero tap may not be skipped.
  bool HasUnsafe() const { return mStored - mLastUnsafe < kHalfbandTaps; }

  int64_t mStored = 0;                  // samples stored since the last reset
  int64_t mLastUnsafe = -kHalfbandTaps; // the count at which the latest such sample was stored
  // Interpolations in a row since the last reset or other call: once the window holds 64 of them, every
  // odd tap of an interpolation's first call meets the stored zero of a second call.
  int32_t mInterpolations = 0;
  // Per call of a run whose sums are formed after the run is stored: where its own sample and its
  // predecessor lie, and whether it needs every tap.
  int32_t mRunSame[kMaxRun];
  int32_t mRunOther[kMaxRun];
  int32_t mRunSide = 0; // the parity of the run's calls
  bool mRunFull[kMaxRun];
};

// A zero tap times the sum of two samples is a zero, which leaves any sum unchanged but for the sign of a
// zero result, and the offset taken off afterwards is never zero. That holds while both samples are below
// 2^1023 in magnitude: their sum is then finite. NaN and infinities fail the test too.
inline bool IsHalfbandUnsafe(double v)
{
  return !(std::fabs(v) < 0x1p1023);
}

inline void HalfbandFir::Store(double x)
{
  mOffset = -mOffset;
  const double v = x + mOffset;
  ++mStored;
  if (IsHalfbandUnsafe(v))
    mLastUnsafe = mStored;
  const int side = static_cast<int>(mStored & 1);
  int32_t& newest = mPhaseNewest[side];
  newest = newest == 0 ? kRingLength - 1 : newest - 1;
  mPhase[side][newest] = v;
  mPhase[side][newest + kRingLength] = v;
}
} // namespace vornix::dsp
