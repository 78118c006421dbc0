#pragma once

// The signal path as it stood before it was optimised: every formula evaluated as written, once per call.
// Kept for the benchmark only, as the baseline the optimised path is measured against; never linked into
// the module. Same arithmetic, so both produce the same output bit for bit.

#include <atomic>
#include <cstdint>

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

  double Process(double x)
  {
    const double y = x * mA0 + mZ1;
    mZ1 = ((x * mA1) + mZ2) - (y * mB1);
    mZ2 = x * mA2 - y * mB2;
    return y;
  }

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

constexpr int32_t kDryDelayCapacity = 44100;
constexpr int32_t kDryDelayLength = 64;

// Sample delay of fixed capacity whose length is given on every tick; keeps the dry path aligned with the
// oversampled wet path.
class DryDelay
{
public:
  DryDelay() { Restart(); }

  // One tick of a delay of `length` samples: returns the input of `length` ticks ago (0.0 until the line
  // has filled). A length below 1 acts as 1; one above kDryDelayCapacity acts as kDryDelayCapacity.
  double Process(double x, int32_t length);

  // Back to the silent state of a newly built delay.
  void Restart();

  int32_t mWriteIndex = 0; // the slot that the next tick reads and then overwrites
  double mLastOut = 0.0;
  double mBuffer[kDryDelayCapacity];
  float mGain = 1.0f;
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
