#pragma once

#include <atomic>
#include <cstdint>

#include "HalfbandFir.h"

constexpr int32_t kOversamplingFactor = 2;
constexpr int32_t kOversamplingLatency = 64;

// The parameters in the form the signal path computes with. The parameter-change hook stores them from
// whichever thread changes a parameter while the audio thread reads them, so each one the hook writes is a
// single lock-free atomic word; no ordering between them is needed.
struct ProcessingValues
{
  // Stores the values derived from parameter paramIdx's plain value. An unknown index, or an Oversampling
  // or Bypass value that truncates to neither 0 nor 1 (NaN included), changes nothing.
  void OnParamChange(int paramIdx, double value);

  double mDcOffset = kDenormalOffset;
  std::atomic<double> mDrive{0.1};         // "Vyre" + 0.1
  std::atomic<double> mInputGain{1.0};     // linear
  std::atomic<double> mOutputGain{1.0};    // linear
  std::atomic<double> mShapeDB{0.0};       // Shape / 10
  std::atomic<double> mMix{1.0};           // wet share, 0..1
  std::atomic<int32_t> mActive{1};         // 0 while "Bypass" is on
  std::atomic<int32_t> mOversampling{0};   // 0 or kOversamplingFactor
  std::atomic<int32_t> mLatencySamples{0}; // 0 or kOversamplingLatency, set with mOversampling
  // Derived by block processing at the start of every block, on the audio thread only.
  double mAngle = 0.0;
  double mSinAngle = 0.0;

  static_assert(std::atomic<double>::is_always_lock_free, "processing values must be lock-free");
  static_assert(std::atomic<int32_t>::is_always_lock_free, "processing values must be lock-free");
};
