#include "DryDelay.h"

double DryDelay::Process(double x, int32_t length)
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

void DryDelay::Reset()
{
  mWriteIndex = 0;
  mLastOut = 0.0;
  for (double& b : mBuffer)
    b = 0.0;
}
