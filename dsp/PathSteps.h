#pragma once

#include "HalfbandFir.h"

namespace vornix::dsp
{
// The steps of the path around its stages, each for a scalar or a pair (two frames of one channel, or one
// frame of both channels, see Pair.h).

// Added to every input sample of the wet path and taken off every output sample while active.
constexpr double kDcOffset = kDenormalOffset;

// The input with the offset, the input gain and the drive factor: the value that goes into the curve.
template <typename T>
T Drive(T x, T inputGain, T g)
{
  return ((kDcOffset + x) * inputGain) * g;
}

// The equalised wet sample with the input gain, the wet attenuations and the drive factor divided back out,
// scaled by the output gain and mixed with the dry sample, the offset taken off.
template <typename T>
T Mix(T mix, T wet, T inputGain, T p1, T p2, T outputGain, T g, T dry)
{
  const T wetShare = ((((mix * (wet / inputGain)) / p1) / p2) * outputGain) / g;
  return (wetShare + (1.0 - mix) * dry) - kDcOffset;
}

// The output sample: the mix while active, the input unchanged while bypassed.
template <typename T>
T Output(bool active, T x, T mixed)
{
  return active ? mixed : x;
}
} // namespace vornix::dsp
