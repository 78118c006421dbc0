#pragma once

// Plain re-derivations of the processing stages, written from their formulas and sharing no code with the
// classes under test (not even the tap table), for bit-for-bit comparisons.
#include <cmath>
#include <utility>
#include <vector>

namespace model
{
constexpr double kPi = 3.141592653589793;

// Odd taps 1, 3, ..., 63; the even ones are zero except the centre tap 0.5.
constexpr double kOddTaps[32] = {-0.000005, 0.000012,  -0.000025, 0.000045,  -0.000075, 0.000118,  -0.00018,
                                 0.000264,  -0.000377, 0.000524,  -0.000713, 0.000954,  -0.001255, 0.001627,
                                 -0.002082, 0.002635,  -0.003301, 0.004099,  -0.005051, 0.006187,  -0.007542,
                                 0.009163,  -0.011119, 0.013505,  -0.01647,  0.020254,  -0.025272, 0.032309,
                                 -0.043056, 0.061915,  -0.105047, 0.317956};

inline double Tap(int k) // k = 0..64; tap 128 - k is the same
{
  if (k == 64)
    return 0.5;
  return k % 2 == 1 ? kOddTaps[k / 2] : 0.0;
}

// Convolution over the whole stored sequence; a sample older than the first call counts as 0.0.
struct Halfband
{
  std::vector<double> mStored;
  double mOffset = 1e-15;

  double Step(double x)
  {
    mOffset = -mOffset;
    mStored.push_back(x + mOffset);
    const long n = static_cast<long>(mStored.size()) - 1;
    auto s = [&](long age) { return n - age >= 0 ? mStored[n - age] : 0.0; };
    double acc = Tap(0) * (s(0) + s(128));
    for (int k = 1; k <= 63; ++k)
      acc = acc + Tap(k) * (s(k) + s(128 - k));
    acc = acc + Tap(64) * s(64);
    return acc - mOffset;
  }
};

// Second-order section: numerator a0..a2, denominator 1, b1, b2.
struct Biquad
{
  double mA0 = 1.0, mA1 = 0.0, mA2 = 0.0, mB1 = 0.0, mB2 = 0.0;
  double mS1 = 0.0, mS2 = 0.0;

  // Types: 0 low-pass, 1 high-pass, 2 band-pass, 3 notch, 4 peak, 5 low shelf, 6 high shelf.
  void Design(int type, double fc, double q, double gainDB)
  {
    const double k = std::tan(kPi * fc);
    const double kk = k * k;
    if (type <= 3)
    {
      const double r = k / q;
      const double inv = 1.0 / ((1.0 + r) + kk);
      const double b1 = (2.0 * (kk - 1.0)) * inv;
      const double nums[4][3] = {{kk * inv, 2.0 * (kk * inv), kk * inv},
                                 {inv, -2.0 * inv, inv},
                                 {r * inv, 0.0, -(r * inv)},
                                 {(1.0 + kk) * inv, b1, (1.0 + kk) * inv}};
      mA0 = nums[type][0];
      mA1 = nums[type][1];
      mA2 = nums[type][2];
      mB1 = b1;
      mB2 = ((1.0 - r) + kk) * inv;
      return;
    }
    const double v = std::pow(10.0, std::fabs(gainDB) / 20.0);
    const double r = (1.0 / q) * k;
    const double w = (v / q) * k;
    const double vkk = (v * k) * k;
    double f0 = (1.0 + r) + kk, f1 = 2.0 * (kk - 1.0), f2 = (1.0 - r) + kk;
    double g0, g1, g2;
    if (type == 4)
    {
      g0 = (1.0 + w) + kk;
      g1 = 2.0 * (kk - 1.0);
      g2 = (1.0 - w) + kk;
    }
    else if (type == 5)
    {
      g0 = (1.0 + w) + vkk;
      g1 = 2.0 * (vkk - 1.0);
      g2 = (1.0 - w) + vkk;
    }
    else
    {
      g0 = (v + w) + kk;
      g1 = 2.0 * (kk - v);
      g2 = (v - w) + kk;
    }
    if (!(gainDB >= 0.0)) // a cut, NaN included: the triples change places
    {
      std::swap(f0, g0);
      std::swap(f1, g1);
      std::swap(f2, g2);
    }
    const double inv = 1.0 / f0;
    mA0 = g0 * inv;
    mA1 = g1 * inv;
    mA2 = g2 * inv;
    mB1 = f1 * inv;
    mB2 = f2 * inv;
  }

  double Step(double x)
  {
    const double y = (x * mA0) + mS1;
    mS1 = ((x * mA1) + mS2) - (y * mB1);
    mS2 = (x * mA2) - (y * mB2);
    return y;
  }
};
} // namespace model
