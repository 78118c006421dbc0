#pragma once

#include <cstdint>

namespace vornix::dsp
{
// Response types of BiquadFilter, stored in its mType field.
enum EBiquadType : int32_t
{
  kLowPass = 0,
  kHighPass,
  kBandPass,
  kNotch,
  kPeak,
  kLowShelf,
  kHighShelf
};

// One step of a second-order filter in transposed direct form II from the coefficients c.mA0 .. c.mB2 and
// the state words z1 and z2; for a scalar or a pair (each lane with its own coefficients and state).
template <typename T, typename Coefficients>
T BiquadStep(T x, const Coefficients& c, T& z1, T& z2)
{
  const T y = x * c.mA0 + z1;
  z1 = ((x * c.mA1) + z2) - (y * c.mB1);
  z2 = x * c.mA2 - y * c.mB2;
  return y;
}

// Second-order recursive filter in transposed direct form II:
// H(z) = (a0 + a1 z^-1 + a2 z^-2) / (1 + b1 z^-1 + b2 z^-2).
// A plain record: the fields are public and it is copied by value. Designs touch only the coefficients,
// steps only the state words, so a redesign between two steps continues from the present state.
class BiquadFilter
{
public:
  // Pass-through coefficients; no design is run.
  BiquadFilter() = default;
  BiquadFilter(int32_t type, double fc, double q, double gainDB);

  void SetAll(int32_t type, double fc, double q, double gainDB);
  void SetResponseType(int32_t type);
  void SetFrequency(double fc);
  void SetQuality(double q);
  void SetGainDB(double gainDB);

  // Designs the five coefficients from mType, mFc, mQ and mGainDB. A type outside kLowPass..kHighShelf
  // leaves them as they are.
  void CalcCoefficients();

  // Pass-through coefficients (the output equals the input once the state words are spent); the design
  // fields and the state words stay.
  void SetPassThrough();

  double Process(double x) { return BiquadStep(x, *this, mZ1, mZ2); }

  int32_t mType = kLowPass;
  double mA0 = 1.0;
  double mA1 = 0.0;
  double mA2 = 0.0;
  double mB1 = 0.0;
  double mB2 = 0.0;
  double mFc = 0.5; // frequency divided by the sample rate
  double mQ = 0.707;
  double mGainDB = 0.0; // used by kPeak, kLowShelf and kHighShelf only
  double mZ1 = 0.0;
  double mZ2 = 0.0;
};
} // namespace vornix::dsp
