#pragma once

#include <cstdint>

#include "ChannelState.h"
#include "Equaliser.h"
#include "Pair.h"
#include "PathSteps.h"
#include "ProcessingValues.h"

namespace vornix::dsp
{
constexpr int kNumChannels = 2;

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
  };

  ChannelState mChannels[kNumChannels]; // left, right
  ProcessingValues mValues;             // written by the setters, read by block processing
  Derived mDerived;                     // audio thread only

private:
  // What one frame uses: the processing values as read for it and those derived from them.
  struct FrameValues
  {
    double mInputGain, mOutputGain, mMix, mG, mP1, mP2;
    int32_t mOversampling;
    bool mActive;
  };
  // Reads the frame's values into v, each once (both channels use them).
  void ReadFrameValues(FrameValues& v);
  static Pair DriveFrame(const FrameValues& v, Pair x);
  static Pair OutputFrame(const FrameValues& v, Pair x, Pair wet, Pair dry);
  void DeriveBlockValues(double drive);
  void DeriveDriveValues(double drive);
  void DeriveShapeValue(double shapeDB);

  // The latency that the current settings need, read at the end of the block.
  int Latency() const;

  // The routes through the path, each built from the same steps.
  // Frame by frame, both channels side by side, at either rate: blocks shorter than kShortBlock, where it
  // costs least (a block of one frame runs ProcessFrame once).
  static constexpr int kShortBlock = 8;
  void ProcessFrame(double** inputs, double** outputs, int i);
  int ProcessFrames(double** inputs, double** outputs, int nFrames);
  // Longer blocks: the base-rate route and oversampled runs in turn, as the frames' oversampling says.
  int ProcessBlock(double** inputs, double** outputs, int nFrames);
  // Frames from..to-1 at the base rate, each through the whole path, several in flight; stops at the
  // first oversampled frame, whose values it leaves in `next`, and returns it (to if none).
  int ProcessBaseRate(double** inputs, double** outputs, int from, int to, FrameValues& next);
  // Up to maxFrames (at most kRun) oversampled frames from start on, the first with the values `first`:
  // reads the values of all of them, then runs each step over all of them before the next. Stops before
  // the first frame at the base rate; returns the frames it took.
  static constexpr int kRun = Oversampler::kMaxRun;
  int ProcessRun(double** inputs, double** outputs, int start, int maxFrames, const FrameValues& first);

  Equaliser mEqualiser;

  // The oversampled run's values and samples, frame by frame (audio thread only).
  struct RunValues
  {
    double mInputGain[kRun];
    double mOutputGain[kRun];
    double mMix[kRun];
    double mG[kRun];
    double mP1[kRun];
    double mP2[kRun];
    bool mActive[kRun];
  };
  struct RunSamples
  {
    double mX[kNumChannels][kRun]; // the inputs, read before any output is written
    double mDriven[kRun];
    double mWet[kNumChannels][kRun];
    double mDry[kNumChannels][kRun];
    double mOut[kRun];
  };
  RunValues mRunValues;
  RunSamples mRunSamples;

  // One frame on its way through the base-rate route: its values and inputs, and its two samples after the
  // sine, then after the equaliser.
  struct BaseRateFrame
  {
    FrameValues mValues;
    Pair mX;
    Pair mS;
  };
  static constexpr int kPipe = 4; // a power of two above the frames in flight
  BaseRateFrame mPipe[kPipe];
};
} // namespace vornix::dsp
