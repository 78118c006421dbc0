#pragma once

// 129-tap linear-phase half-band low-pass filter, used in pairs to interpolate and decimate by two around
// the saturation curve. A tiny offset whose sign alternates call by call is added to every stored sample
// and taken off the result, so that a silent input never decays into subnormal numbers.

constexpr int kHalfbandTaps = 129;
constexpr int kHalfbandUniqueTaps = kHalfbandTaps / 2 + 1; // taps 0..64; the rest mirror them
constexpr double kDenormalOffset = 1e-15;

// Taps 0 to 64; tap 128 - k equals tap k.
extern const double kHalfbandCoeffs[kHalfbandUniqueTaps];

class HalfbandFir
{
public:
  HalfbandFir() { Clear(); }

  // Stores x and returns the next filtered sample.
  double Process(double x);

  // Silences the history and the coefficient store; the offset keeps its sign.
  void Clear();

  double mOffset = kDenormalOffset;
  double mHistory[kHalfbandTaps]; // newest first
  // Slots 0..64 are refilled from kHalfbandCoeffs on every call, so a cleared filter works again at once;
  // slots 65..128 are only zeroed and never read.
  double mCoeffs[kHalfbandTaps];
};
