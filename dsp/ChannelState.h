#pragma once

#include "BiquadFilter.h"
#include "DryDelay.h"
#include "HalfbandFir.h"

namespace vornix::dsp
{
// Everything one channel of the signal path keeps from frame to frame.
struct ChannelState
{
  // Silences the half-band filters and the dry delay; the equaliser runs on.
  void Reset()
  {
    mUpFir.Reset();
    mDownFir.Reset();
    mDryDelay.Reset();
  }

  HalfbandFir mUpFir;   // interpolation by two (while oversampling)
  HalfbandFir mDownFir; // decimation by two (while oversampling)
  BiquadFilter mLowShelf;
  BiquadFilter mMidCut;
  BiquadFilter mHighShelf;
  DryDelay mDryDelay; // aligns the dry signal with the oversampled wet signal
};
} // namespace vornix::dsp
