#pragma once

#include <cstdint>

#include "BiquadFilter.h"
#include "DryDelay.h"
#include "HalfbandFir.h"
#include "ProcessingValues.h"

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
