#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "SignalPath.h"

// Bit pattern of a double: compares -0.0, +0.0 and NaN payloads exactly.
inline uint64_t Bits(double v)
{
  uint64_t b;
  std::memcpy(&b, &v, sizeof b);
  return b;
}

// A deterministic two-tone test signal with some level variety.
inline std::vector<double> TestSignal(int n, double sampleRate, double f1, double f2, double level)
{
  constexpr double kTwoPi = 6.283185307179586;
  std::vector<double> x(n);
  for (int i = 0; i < n; ++i)
    x[i] =
        level * (0.7 * std::sin(kTwoPi * f1 * i / sampleRate) + 0.3 * std::sin(kTwoPi * f2 * i / sampleRate));
  return x;
}

// A heap-held signal path (it is several hundred kilobytes) with convenience for running stereo blocks.
struct PathRunner
{
  std::unique_ptr<vornix::dsp::SignalPath> mPath = std::make_unique<vornix::dsp::SignalPath>();
  double mSampleRate = 48000.0;

  vornix::dsp::SignalPath& Path() { return *mPath; }

  // Runs one block; the outputs are resized to the inputs' length.
  int Run(const std::vector<double>& inL, const std::vector<double>& inR, std::vector<double>& outL,
          std::vector<double>& outR)
  {
    std::vector<double> l = inL, r = inR;
    outL.assign(inL.size(), 0.0);
    outR.assign(inR.size(), 0.0);
    double* inputs[2] = {l.data(), r.data()};
    double* outputs[2] = {outL.data(), outR.data()};
    return mPath->ProcessAudioBlock(inputs, outputs, static_cast<int>(inL.size()), mSampleRate);
  }
};
