#pragma once

// Tells whether the plug-in's block processing does what a signal path given the expected settings does.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "IPlugProcessor.h"
#include "SignalPath.h"

namespace vornix::testing
{
// Runs one block of a test signal through the plug-in and through `reference` (a signal path that has not
// processed yet, given the settings the plug-in should have reached) at the plug-in's sample rate, and
// compares every output sample bit for bit and the latency each one asks for. The plug-in must not have
// processed before either.
inline ::testing::AssertionResult RendersLike(iplug::IPlugProcessor& plugin, dsp::SignalPath& reference)
{
  constexpr int kFrames = 200;
  std::vector<double> inL(kFrames), inR(kFrames);
  for (int i = 0; i < kFrames; ++i)
  {
    inL[i] = 0.8 * std::sin(i * 0.031);
    inR[i] = 0.5 * std::sin(i * 0.17) + 0.3;
  }
  std::vector<double> outL(kFrames), outR(kFrames), refL(kFrames), refR(kFrames);
  std::vector<double> inL2 = inL, inR2 = inR;
  double* in[2] = {inL.data(), inR.data()};
  double* out[2] = {outL.data(), outR.data()};
  double* refIn[2] = {inL2.data(), inR2.data()};
  double* refOut[2] = {refL.data(), refR.data()};
  plugin.ProcessBuffers(in, out, kFrames);
  const int latency = reference.ProcessAudioBlock(refIn, refOut, kFrames, plugin.GetSampleRate());

  if (plugin.GetLatency() != latency)
    return ::testing::AssertionFailure() << "latency " << plugin.GetLatency() << ", expected " << latency;
  for (int i = 0; i < kFrames; ++i)
    for (int c = 0; c < 2; ++c)
    {
      const double got = c == 0 ? outL[i] : outR[i];
      const double expected = c == 0 ? refL[i] : refR[i];
      if (std::memcmp(&got, &expected, sizeof got) != 0)
        return ::testing::AssertionFailure()
               << "channel " << c << " frame " << i << ": " << got << ", expected " << expected;
    }
  return ::testing::AssertionSuccess();
}

// A fresh signal path for RendersLike, held on the heap (it is several hundred kilobytes).
inline std::unique_ptr<dsp::SignalPath> MakeReference()
{
  return std::make_unique<dsp::SignalPath>();
}
} // namespace vornix::testing
