/*
 * Returns the delay line to silence, with writing restarting at slot 0.
 */
#include "DryDelay.h"

namespace vornix::dsp
{
void DryDelay::Reset()
{
  mWriteIndex = 0;
  mLastOut = 0.0;
  for (double& b : mBuffer)
    b = 0.0;
}
} // namespace vornix::dsp
