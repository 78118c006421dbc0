#include "HalfbandFir.h"

#include <cstring>

const double kHalfbandCoeffs[kHalfbandUniqueTaps] = {
    0.0, -0.000005, 0.0, 0.000012, 0.0, -0.000025, 0.0, 0.000045, 0.0, -0.000075, 0.0, 0.000118,
    0.0, -0.00018,  0.0, 0.000264, 0.0, -0.000377, 0.0, 0.000524, 0.0, -0.000713, 0.0, 0.000954,
    0.0, -0.001255, 0.0, 0.001627, 0.0, -0.002082, 0.0, 0.002635, 0.0, -0.003301, 0.0, 0.004099,
    0.0, -0.005051, 0.0, 0.006187, 0.0, -0.007542, 0.0, 0.009163, 0.0, -0.011119, 0.0, 0.013505,
    0.0, -0.01647,  0.0, 0.020254, 0.0, -0.025272, 0.0, 0.032309, 0.0, -0.043056, 0.0, 0.061915,
    0.0, -0.105047, 0.0, 0.317956, 0.5};

double HalfbandFir::Process(double x)
{
  mOffset = -mOffset;
  std::memcpy(mCoeffs, kHalfbandCoeffs, sizeof(kHalfbandCoeffs));
  std::memmove(mHistory + 1, mHistory, (kHalfbandTaps - 1) * sizeof(double));
  mHistory[0] = x + mOffset;

  // Symmetric taps: one product per pair, summed strictly in increasing tap order.
  constexpr int kCentre = kHalfbandTaps / 2;
  double acc = mCoeffs[0] * (mHistory[0] + mHistory[kHalfbandTaps - 1]);
  for (int k = 1; k < kCentre; ++k)
    acc = acc + mCoeffs[k] * (mHistory[k] + mHistory[kHalfbandTaps - 1 - k]);
  acc = acc + mCoeffs[kCentre] * mHistory[kCentre];
  return acc - mOffset;
}

void HalfbandFir::Clear()
{
  for (double& h : mHistory)
    h = 0.0;
  for (double& c : mCoeffs)
    c = 0.0;
}
