#pragma once

#include "DryDelay.h"
#include "HalfbandFir.h"
#include "Pair.h"

namespace vornix::dsp
{
// The curve of one channel at twice the rate: each driven sample and a zero through the interpolation
// filter, both doubled into the curve, both into the decimation filter, whose first result is the curve's
// output; the dry sample comes through the delay, which keeps it aligned with that output.
struct Oversampler
{
  // The longest run that Run takes at once.
  static constexpr int kMaxRun = HalfbandFir::kMaxRun;

  // Silences the half-band filters and the dry delay.
  void Reset()
  {
    mUpFir.Reset();
    mDownFir.Reset();
    mDryDelay.Reset();
  }

  // n frames (n <= kMaxRun): the curve of the driven inputs d into wet, the inputs x through the delay
  // into dry; each step runs over all n frames before the next starts.
  void Run(const double* d, const double* x, int n, double angle, double sinAngle, double* wet, double* dry);

  // One frame of both channels side by side: the same results as a one-frame Run of each.
  static Pair Frame(Oversampler& left, Oversampler& right, Pair d, Pair x, double angle, double sinAngle,
                    Pair& dry);

  HalfbandFir mUpFir;   // interpolation by two
  HalfbandFir mDownFir; // decimation by two
  DryDelay mDryDelay;
};
} // namespace vornix::dsp
