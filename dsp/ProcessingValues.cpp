#include "ProcessingValues.h"

#include <cmath>

#include "ParamIds.h"

namespace
{
// Truncates v toward zero; false when v is NaN or its truncation does not fit in an int32.
bool TruncateToInt32(double v, int32_t& n)
{
  if (!(v > -2147483649.0 && v < 2147483648.0))
    return false;
  n = static_cast<int32_t>(v);
  return true;
}
} // namespace

void ProcessingValues::OnParamChange(int paramIdx, double value)
{
  constexpr auto kRelaxed = std::memory_order_relaxed;
  int32_t n = 0;
  switch (paramIdx)
  {
  case kDrive:
    mDrive.store(value + 0.1, kRelaxed);
    break;
  case kInput:
    mInputGain.store(std::pow(10.0, value / 20.0), kRelaxed);
    break;
  case kOutput:
    mOutputGain.store(std::pow(10.0, value / 20.0), kRelaxed);
    break;
  case kShape:
    mShapeDB.store(value / 10.0, kRelaxed);
    break;
  case kMix:
    mMix.store(value / 100.0, kRelaxed);
    break;
  case kOversampling:
    if (!TruncateToInt32(value, n))
      break;
    if (n == 0)
    {
      mOversampling.store(0, kRelaxed);
      mLatencySamples.store(0, kRelaxed);
    }
    else if (n == 1)
    {
      mOversampling.store(kOversamplingFactor, kRelaxed);
      mLatencySamples.store(kOversamplingLatency, kRelaxed);
    }
    break;
  case kBypass:
    if (!TruncateToInt32(value, n))
      break;
    if (n == 0)
      mActive.store(1, kRelaxed);
    else if (n == 1)
      mActive.store(0, kRelaxed);
    break;
  default:
    break;
  }
}
