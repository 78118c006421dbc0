#include "ProcessingValues.h"

#include <cmath>

namespace vornix::dsp
{
namespace
{
constexpr auto kRelaxed = std::memory_order_relaxed;
}

// Each formula is evaluated as written: divisions, not multiplications by 0.05, 0.1 or 0.01, whose
// results differ in the last bit for some values.

void ProcessingValues::SetDrive(double vyre)
{
  mDrive.store(vyre + 0.1, kRelaxed);
}

void ProcessingValues::SetInputGain(double dB)
{
  mInputGain.store(std::pow(10.0, dB / 20.0), kRelaxed);
}

void ProcessingValues::SetOutputGain(double dB)
{
  mOutputGain.store(std::pow(10.0, dB / 20.0), kRelaxed);
}

void ProcessingValues::SetShape(double shape)
{
  mShapeDB.store(shape / 10.0, kRelaxed);
}

void ProcessingValues::SetMix(double percent)
{
  mMix.store(percent / 100.0, kRelaxed);
}

void ProcessingValues::SetOversampling(bool on)
{
  mOversampling.store(on ? kOversamplingFactor : 0, kRelaxed);
  mLatencySamples.store(on ? kOversamplingLatency : 0, kRelaxed);
}

void ProcessingValues::SetBypass(bool on)
{
  mActive.store(on ? 0 : 1, kRelaxed);
}
} // namespace vornix::dsp
