/*
 * Designs the five coefficients of a second-order filter from its response type, normalised
 * frequency, quality and gain, all derived from k = tan(pi * fc). Every setter stores its field
 * and redesigns at once, and only the constructor also zeroes the state words. Low-pass through
 * notch share one denominator. Peak and shelves build two coefficient triples and choose numerator
 * and denominator by the sign of the gain.
 */
#include "BiquadFilter.h"

#include <cmath>

namespace vornix::dsp
{
namespace
{
constexpr double kPi = 3.141592653589793;
}

BiquadFilter::BiquadFilter(int32_t type, double fc, double q, double gainDB)
  : mType(type)
  , mFc(fc)
  , mQ(q)
  , mGainDB(gainDB)
{
  CalcCoefficients();
  // The state words are zeroed only here; SetAll and the single setters leave them untouched.
  mZ1 = 0.0;
  mZ2 = 0.0;
}

void BiquadFilter::SetAll(int32_t type, double fc, double q, double gainDB)
{
  mType = type;
  mFc = fc;
  mQ = q;
  mGainDB = gainDB;
  CalcCoefficients();
}

void BiquadFilter::SetResponseType(int32_t type)
{
  mType = type;
  CalcCoefficients();
}

void BiquadFilter::SetFrequency(double fc)
{
  mFc = fc;
  CalcCoefficients();
}

void BiquadFilter::SetQuality(double q)
{
  mQ = q;
  CalcCoefficients();
}

void BiquadFilter::SetGainDB(double gainDB)
{
  mGainDB = gainDB;
  CalcCoefficients();
}

void BiquadFilter::CalcCoefficients()
{
  if (mType < kLowPass || mType > kHighShelf)
    return;

  const double k = std::tan(kPi * mFc);
  const double kk = k * k;

  // These types share n = 1 / (1 + k/Q + k^2); for example fc = 0.25 gives k = 1, and with Q =
  // 0.5, n = 1/4, mB1 = 0 and mB2 = (1 - 2 + 1)/4 = 0.
  if (mType <= kNotch)
  {
    const double r = k / mQ;
    const double n = 1.0 / (1.0 + r + kk);
    mB1 = 2.0 * (kk - 1.0) * n;
    mB2 = (1.0 - r + kk) * n;
    switch (mType)
    {
    case kLowPass:
      mA0 = kk * n;
      mA1 = 2.0 * mA0;
      mA2 = mA0;
      break;
    case kHighPass:
      mA0 = n;
      mA1 = -2.0 * n;
      mA2 = n;
      break;
    case kBandPass:
      mA0 = r * n;
      mA1 = 0.0;
      mA2 = -mA0;
      break;
    default: // kNotch
      mA0 = (1.0 + kk) * n;
      mA1 = 2.0 * (kk - 1.0) * n;
      mA2 = mA0;
      break;
    }
    return;
  }

  // Peak and shelves: a flat triple and a gain triple; a boost divides the gain triple by the flat one,
  // a cut (negative or NaN gain) the flat one by the gain triple.
  const double v = std::pow(10.0, std::fabs(mGainDB) / 20.0);
  // v is the linear size of |gain|, about 1.995 for 6 dB; w scales the bandwidth term by v so that
  // the gain triple carries the boost.
  const double r = (1.0 / mQ) * k;
  const double w = (v / mQ) * k;

  const double flat[3] = {1.0 + r + kk, 2.0 * (kk - 1.0), 1.0 - r + kk};
  double gain[3];
  switch (mType)
  {
  case kPeak:
    gain[0] = 1.0 + w + kk;
    gain[1] = 2.0 * (kk - 1.0);
    gain[2] = 1.0 - w + kk;
    break;
  case kLowShelf:
  {
    const double vkk = (v * k) * k;
    gain[0] = 1.0 + w + vkk;
    gain[1] = 2.0 * (vkk - 1.0);
    gain[2] = 1.0 - w + vkk;
    break;
  }
  default: // kHighShelf
    gain[0] = v + w + kk;
    gain[1] = 2.0 * (kk - v);
    gain[2] = v - w + kk;
    break;
  }

  // At 0 dB v = 1, so for every one of the three types the gain triple equals the flat one and the
  // filter is flat; -0.0 compares equal to 0.0 and counts as a boost.
  const bool boost = mGainDB >= 0.0;
  const double* num = boost ? gain : flat;
  const double* den = boost ? flat : gain;
  const double n = 1.0 / den[0];
  mA0 = num[0] * n;
  mA1 = num[1] * n;
  mA2 = num[2] * n;
  mB1 = den[1] * n;
  mB2 = den[2] * n;
}

void BiquadFilter::SetPassThrough()
{
  mA0 = 1.0;
  mA1 = 0.0;
  mA2 = 0.0;
  mB1 = 0.0;
  mB2 = 0.0;
}
} // namespace vornix::dsp
