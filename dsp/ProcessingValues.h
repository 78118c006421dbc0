#pragma once

#include <atomic>
#include <cstdint>

namespace vornix::dsp
{
constexpr int32_t kOversamplingFactor = 2;
constexpr int32_t kOversamplingLatency = 64;

// The settings in the form the signal path computes with. The setters run on whichever thread changes a
// setting while the audio thread reads the values, so each value is a single lock-free atomic word; no
// ordering between them is needed. Each setter stores only its own values.
struct ProcessingValues
{
  void SetDrive(double vyre);    // mDrive = vyre + 0.1
  void SetInputGain(double dB);  // mInputGain = 10^(dB / 20)
  void SetOutputGain(double dB); // mOutputGain = 10^(dB / 20)
  void SetShape(double shape);   // mShapeDB = shape / 10
  void SetMix(double percent);   // mMix = percent / 100
  void SetOversampling(bool on); // mOversampling and mLatencySamples: (2, 64) or (0, 0)
  void SetBypass(bool on);       // mActive = 0 while bypassed, else 1

  std::atomic<double> mDrive{0.1};         // "Vyre" + 0.1
  std::atomic<double> mInputGain{1.0};     // linear
  std::atomic<double> mOutputGain{1.0};    // linear
  std::atomic<double> mShapeDB{0.0};       // Shape / 10
  std::atomic<double> mMix{1.0};           // wet share, 0..1
  std::atomic<int32_t> mActive{1};         // 0 while bypassed
  std::atomic<int32_t> mOversampling{0};   // 0 or kOversamplingFactor
  std::atomic<int32_t> mLatencySamples{0}; // 0 or kOversamplingLatency, set with mOversampling

  static_assert(std::atomic<double>::is_always_lock_free, "processing values must be lock-free");
  static_assert(std::atomic<int32_t>::is_always_lock_free, "processing values must be lock-free");
};
} // namespace vornix::dsp
