/*
 * Delays each channel by mLength frames through one ring of kCapacity samples per channel. All
 * rings share one write position, which advances once per frame.
 */
#include "LatencyDelay.h"

#include <cstddef>

namespace iplug
{

LatencyDelay::LatencyDelay(int nChannels)
  : mNChannels(nChannels)
  , mBuffer(static_cast<size_t>(nChannels) * kCapacity, 0.0)
{
}

void LatencyDelay::SetLength(int frames)
{
  mLength = frames < 0 ? 0 : (frames > kCapacity ? kCapacity : frames);
}

void LatencyDelay::Process(sample* const* inputs, sample* const* outputs, int nFrames)
{
  for (int i = 0; i < nFrames; ++i)
  {
    // With mWritePos 3 and a length of 5, the read is at 8190, five frames back.
    const int readPos = (mWritePos - mLength + kCapacity) % kCapacity;
    for (int c = 0; c < mNChannels; ++c)
    {
      sample* ring = &mBuffer[static_cast<size_t>(c) * kCapacity];
      const sample in = inputs[c][i];
      ring[mWritePos] = in;
      if (outputs)
        outputs[c][i] = ring[readPos];
    }
    mWritePos = (mWritePos + 1) % kCapacity;
  }
}

} // namespace iplug
