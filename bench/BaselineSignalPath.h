#pragma once

// The signal path as it stood before it was optimised: every formula evaluated as written, once per call.
// Kept for the benchmark only, as the baseline the optimised path is measured against; never linked into
// the module. Same arithmetic, so both produce the same output bit for bit.

#include <atomic>
#include <cstdint>

#include "BiquadFilter.h"
#include "DryDelay.h"
#include "HalfbandFir.h"

namespace baseline
{
enum EParams
{
  kDrive = 0,
  kInput,
  kOutput,
  kShape,
  kMix,
  kOversampling,
  kBypass,
  kNumParams
};

// The second-order filter, the dry delay and the tap table are the signal path's own: none was changed.
using vornix::dsp::BiquadFilter;
using vornix::dsp::DryDelay;
using vornix::dsp::kDenormalOffset;
using vornix::dsp::kDryDelayLength;
using vornix::dsp::kHalfbandCoeffs;
using vornix::dsp::kHalfbandTaps;
using vornix::dsp::kHighShelf;
using vornix::dsp::kLowShelf;
using vornix::dsp::kPeak;

// 129-tap linear-phase half-band low-pass filter, used in pairs to interpolate and decimate by two around
// the saturation curve. A tiny offset whose sign alternates call by call is added to every stored sample
// and taken off the result, so that a silent input never decays into subnormal numbers.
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

// The effect's stereo audio path: input gain and drive into the sine curve (optionally at twice the rate
// between half-band filters), a three-band equaliser, the gains divided back out, the mix with the dry
// signal (delayed to match while oversampling) and the bypass. Holds all its state by value, so the
// processing calls never allocate.
class SignalPath
{
public:
  SignalPath() = default;
  SignalPath(const SignalPath&) = delete;
  SignalPath& operator=(const SignalPath&) = delete;

  // Parameter-change hook: derives the processing values from a parameter's plain value.
  void OnParamChange(int paramIdx, double plainValue) { mValues.OnParamChange(paramIdx, plainValue); }

  // Processes nFrames frames of inputs[0..1] into outputs[0..1]. The equaliser is designed from sampleRate
  // and the current Shape amount first, also when nFrames <= 0. Returns the latency that the current
  // settings need (64 while oversampling and active, else 0); reporting a change is the caller's job.
  int ProcessAudioBlock(double** inputs, double** outputs, int nFrames, double sampleRate);

  // Silences the half-band filters and dry delays; the equaliser and the processing values stay.
  void ResetProcessing();

  HalfbandFir mUpFirL;
  HalfbandFir mDownFirL;
  HalfbandFir mUpFirR;
  HalfbandFir mDownFirR;
  BiquadFilter mLowShelfL;
  BiquadFilter mLowShelfR;
  BiquadFilter mMidCutL;
  BiquadFilter mMidCutR;
  BiquadFilter mHighShelfL;
  BiquadFilter mHighShelfR;
  DryDelay mDryDelayL;
  DryDelay mDryDelayR;
  ProcessingValues mValues;
};
} // namespace baseline
