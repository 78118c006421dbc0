#pragma once

#include <cstdint>

namespace vornix::dsp
{
constexpr int32_t kDryDelayCapacity = 44100;
constexpr int32_t kDryDelayLength = 64;

// Sample delay of fixed capacity whose length is given on every tick; keeps the dry path aligned with the
// oversampled wet path.
class DryDelay
{
public:
  DryDelay() { Reset(); }

  // One tick of a delay of `length` samples: returns the input of `length` ticks ago (0.0 until the line
  // has filled). A length below 1 acts as 1; one above kDryDelayCapacity acts as kDryDelayCapacity.
  double Process(double x, int32_t length);

  // Back to the silent state of a newly built delay.
  void Reset();

  int32_t mWriteIndex = 0; // the slot that the next tick reads and then overwrites
  double mLastOut = 0.0;
  double mBuffer[kDryDelayCapacity];
  float mGain = 1.0f;
};

inline double DryDelay::Process(double x, int32_t length)
{
  // Never index past the buffer, whatever length the caller passes.
  if (length > kDryDelayCapacity)
    length = kDryDelayCapacity;
  if (mWriteIndex >= length)
    mWriteIndex = 0;
  mLastOut = mBuffer[mWriteIndex];
  mBuffer[mWriteIndex] = static_cast<double>(mGain) * x;
  ++mWriteIndex;
  return mLastOut;
}
} // namespace vornix::dsp
