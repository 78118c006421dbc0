#pragma once

#include <cstdint>

// 129-tap linear-phase half-band low-pass filter, used in pairs to interpolate and decimate by two around
// the saturation curve. A tiny offset whose sign alternates call by call is added to every stored sample
// and taken off the result, so that a silent input never decays into subnormal numbers.
//
// The sum runs over the taps in increasing order, the zero taps included, whenever that could matter: the
// even taps below the centre are zero, and a zero tap adds nothing while the two samples it multiplies are
// finite and their sum cannot overflow. The filter counts the stored samples for which that does not hold
// and forms the full sum while any of them is within reach of the taps, so the result is the same bit for
// bit as the sum over all 129 taps, NaN and infinities included.

constexpr int kHalfbandTaps = 129;
constexpr int kHalfbandUniqueTaps = kHalfbandTaps / 2 + 1; // taps 0..64; the rest mirror them
constexpr double kDenormalOffset = 1e-15;

// Taps 0 to 64; tap 128 - k equals tap k.
extern const double kHalfbandCoeffs[kHalfbandUniqueTaps];

class HalfbandFir
{
public:
  HalfbandFir() { Reset(); }

  // Stores x and returns the next filtered sample.
  double Process(double x);

  // Interpolation by two of one sample: the same as Process(x) followed by Process(0.0), with their
  // results in y0 and y1.
  void Interpolate(double x, double& y0, double& y1);

  // Decimation by two of one pair: the same as Process(x0) followed by Process(x1), returning the first
  // result; the second is never formed.
  double Decimate(double x0, double x1);

  // Silences the history; the offset keeps its sign.
  void Reset();

  // The sample stored `age` calls ago (0 the latest), 0 <= age < kHalfbandTaps.
  double History(int age) const { return mRing[mNewest + age]; }

  double mOffset = kDenormalOffset;

private:
  // Stores x plus the flipped offset and returns a pointer to the window, newest first.
  const double* Store(double x);
  // The sum over taps 0 to 64 in increasing order (zero taps skipped while that changes nothing), less
  // the offset.
  double Filter(const double* h) const;

  // Each sample is stored twice, kHalfbandTaps slots apart, so the window of the last kHalfbandTaps
  // samples always lies in one piece at mRing[mNewest..]: nothing moves when a sample arrives.
  double mRing[2 * kHalfbandTaps];
  int32_t mNewest = 0;
  int32_t mUnsafeCount = 0; // stored samples in the window for which a zero tap may not be skipped
  // Interpolations in a row since the last reset or single Process call: once the window holds 64 of
  // them, every odd tap of an interpolation's first call meets the stored zero of a second call.
  int32_t mInterpolations = 0;
};
