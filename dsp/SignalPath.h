#pragma once

#include <cstdint>
#include <cstring>

#include "ChannelState.h"
#include "HalfbandFir.h"
#include "Pair.h"
#include "ProcessingValues.h"

namespace vornix::dsp
{
constexpr int kNumChannels = 2;
// Added to every input sample of the wet path and taken off every output sample while active.
constexpr double kDcOffset = kDenormalOffset;

// One equaliser stage's coefficients of both channels side by side (left, right).
struct StageCoefficients
{
  Pair mA0, mA1, mA2, mB1, mB2;
};
constexpr int kEqualiserStages = 3; // low shelf, mid cut, high shelf

// The effect's stereo audio path: input gain and drive into the sine curve (optionally at twice the rate
// between half-band filters), a three-band equaliser, the gains divided back out, the mix with the dry
// signal (delayed to match while oversampling) and the bypass. Holds all its state by value, so the
// processing calls never allocate.
//
// The setters may run on any thread while the audio thread processes; everything else runs on the audio
// thread (or before it starts).
class SignalPath
{
public:
  SignalPath();
  SignalPath(const SignalPath&) = delete;
  SignalPath& operator=(const SignalPath&) = delete;

  void SetDrive(double vyre) { mValues.SetDrive(vyre); } // 0..100
  void SetInputGain(double dB) { mValues.SetInputGain(dB); }
  void SetOutputGain(double dB) { mValues.SetOutputGain(dB); }
  void SetShape(double shape) { mValues.SetShape(shape); }       // 0..100
  void SetMix(double percent) { mValues.SetMix(percent); }       // wet share in percent
  void SetOversampling(bool on) { mValues.SetOversampling(on); } // latency 64 while on
  void SetBypass(bool on) { mValues.SetBypass(on); }             // output = input while on

  // Processes nFrames frames of inputs[0..1] into outputs[0..1]. The equaliser is designed from sampleRate
  // and the current Shape amount first, also when nFrames <= 0. Returns the latency that the current
  // settings need (64 while oversampling and active, else 0); reporting a change is the caller's job.
  int ProcessAudioBlock(double** inputs, double** outputs, int nFrames, double sampleRate);

  // Silences the half-band filters and dry delays; the equaliser and the processing values stay.
  void Reset();

  // Values derived on the audio thread. Each cached value is reused only while every input it was
  // computed from has the same bits as when it was computed.
  struct Derived
  {
    double mAngle = 0.0;      // saturation angle of the block, (drive / 200) * pi
    double mSinAngle = 0.0;   // sin(mAngle)
    uint64_t mAngleDrive = 0; // bits of the drive they were derived from

    double mG = 0.0;          // drive factor, drive / 10
    double mP1 = 0.0;         // drive-dependent wet attenuation
    uint64_t mFrameDrive = 0; // bits of the drive mG and mP1 were derived from
    double mP2 = 0.0;         // Shape-dependent wet attenuation
    uint64_t mFrameShape = 0; // bits of the Shape amount mP2 was derived from

    // The six designs follow the sample rate and the Shape amount with these bits.
    bool mEqualiserDesigned = false;
    uint64_t mEqualiserRate = 0;
    uint64_t mEqualiserShape = 0;
  };

  ChannelState mChannels[kNumChannels]; // left, right
  ProcessingValues mValues;             // written by the setters, read by block processing
  Derived mDerived;                     // audio thread only

private:
  // Frames per pass: each step of the path runs over a run of this many frames of one channel before the
  // next step starts, with the values each frame read held here (audio thread only).
  static constexpr int kRun = HalfbandFir::kMaxRun;
  // Blocks shorter than this run frame by frame, both channels side by side, which costs less there.
  static constexpr int kShortBlock = 8;
  struct RunValues
  {
    double mInputGain[kRun];
    double mOutputGain[kRun];
    double mMix[kRun];
    double mG[kRun];
    double mP1[kRun];
    double mP2[kRun];
    int32_t mOversampling[kRun];
    bool mActive[kRun];
  };
  // Intermediate samples of one channel's run.
  struct RunSamples
  {
    double mX[kNumChannels][kRun]; // the inputs, read before any output is written
    double mA[kRun];
    double mB[kRun];
    double mCurve[kNumChannels][kRun];
    double mDry[kNumChannels][kRun];
    double mWet[kNumChannels][kRun];
  };

  void DeriveBlockValues(double drive);
  // The frame values follow drive and Shape; recomputed only when their bits change.
  void DeriveFrameValues(double drive, double shapeDB)
  {
    if (Bits(drive) != mDerived.mFrameDrive)
      DeriveDriveValues(drive);
    if (Bits(shapeDB) != mDerived.mFrameShape)
      DeriveShapeValue(shapeDB);
  }
  void DeriveDriveValues(double drive);
  void DeriveShapeValue(double shapeDB);
  static uint64_t Bits(double v)
  {
    uint64_t b;
    std::memcpy(&b, &v, sizeof b);
    return b;
  }
  // Designs the equaliser for sampleRate and shapeDB (the caller checks that the cached design differs).
  void DesignEqualiser(double sampleRate, double shapeDB);
  void ReadRunValues(int n);
  void CurveAtBaseRate(int c, int from, int to);
  void CurveOversampled(int c, int from, int to);
  void Equalise(int n);
  void Mix(int c, double* out, int n);
  // Frames from..to-1 of the block: while a frame is at the base rate, the whole path for it; returns the
  // first frame that is not (to if none).
  int ProcessBaseRate(double** inputs, double** outputs, int from, int to);
  // The n frames from start on, each step over all of them before the next.
  void ProcessRun(double** inputs, double** outputs, int start, int n);
  // Frames from..to-1 one by one, at either rate.
  void ProcessShortBlock(double** inputs, double** outputs, int from, int to);
  // The curve at twice the rate of one frame of both channels from their driven inputs d: each sample and a
  // zero through the interpolation filters, both through the curve, both into the decimation filters, whose
  // first results are returned; the dry samples x come through the delays.
  Pair CurveFrameOversampled(Pair d, Pair x, Pair& dry);
  // The block after the block values and the equaliser are ready; returns its latency.
  int ProcessFrames(double** inputs, double** outputs, int nFrames);

  RunValues mRunValues;
  RunSamples mRunSamples;
  // The coefficients of the equaliser's designs, copied whenever DesignEqualiser designs.
  StageCoefficients mStages[kEqualiserStages] = {};
  // One frame on its way through the base-rate path: its values and inputs, and its two samples after the
  // sine, then after the equaliser.
  struct BaseRateFrame
  {
    Pair mX;
    Pair mS;
    double mInputGain, mOutputGain, mMix, mG, mP1, mP2;
    bool mActive;
  };
  static constexpr int kPipe = 4; // a power of two above the frames in flight
  BaseRateFrame mPipe[kPipe];
};
} // namespace vornix::dsp
