// Block processing, reset and the parameter-change hook allocate nothing. This binary counts every call of
// the global allocation functions.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <vector>

#include "AllocationHook.h"
#include "ParamIds.h"
#include "Vornix.h"

namespace
{
std::atomic<long> gAllocations{0};
}

void OnAllocation(std::size_t)
{
  gAllocations.fetch_add(1, std::memory_order_relaxed);
}

namespace
{

TEST(NoAllocationTest, ProcessingResetAndParameterChangesAllocateNothing)
{
  auto plugin = std::make_unique<Vornix>(iplug::InstanceInfo{});
  plugin->InitializeProcessing(48000.0, 512);
  std::vector<double> inL(512, 0.25), inR(512, -0.25), outL(512), outR(512);
  double* in[2] = {inL.data(), inR.data()};
  double* out[2] = {outL.data(), outR.data()};

  const long before = gAllocations.load();
  for (int round = 0; round < 4; ++round)
  {
    for (int p = 0; p < kNumParams; ++p)
      plugin->SetParameterValue(p, (round % 2) ? 1.0 : 0.3);
    plugin->ProcessBuffers(in, out, 512);
    plugin->ProcessBuffers(in, out, 7);
    plugin->ResetProcessing();
  }
  const long allocations = gAllocations.load() - before;
  EXPECT_EQ(allocations, 0);

  // The counter itself works: an allocation outside the real-time path is seen.
  auto probe = std::make_unique<int>(1);
  EXPECT_GT(gAllocations.load() - before, allocations);
}

} // namespace
