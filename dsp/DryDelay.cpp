#include "DryDelay.h"

void DryDelay::Reset()
{
  mWriteIndex = 0;
  mLastOut = 0.0;
  for (double& b : mBuffer)
    b = 0.0;
}
