#pragma once

#include <vector>

#include "IPlugConstants.h"

namespace iplug
{

/** A per-channel sample delay of a settable length up to a fixed capacity, fed with every block so that
 *  switching the host's bypass on keeps the output aligned with the processed signal. */
class LatencyDelay
{
public:
  static constexpr int kCapacity = 8192;

  explicit LatencyDelay(int nChannels);

  /** Sets the delay in frames, clamped to 0..kCapacity. Keeps what is stored. */
  void SetLength(int frames);
  int GetLength() const { return mLength; }

  /** Stores nFrames frames of every channel, and when outputs is non-null writes them delayed by the length.
   */
  void Process(sample* const* inputs, sample* const* outputs, int nFrames);

private:
  int mNChannels;
  int mLength = 0;
  int mWritePos = 0;
  std::vector<sample> mBuffer; // mNChannels rings of kCapacity samples
};

} // namespace iplug
