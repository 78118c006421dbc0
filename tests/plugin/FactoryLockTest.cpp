// The factory's lock, seen through the factory: one creation at a time, held from before the allocation until
// the construction has ended, and free again after a failed allocation. This binary replaces the global
// allocation functions to hold up or fail the allocation of a plug-in object.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <new>
#include <thread>

#include "AllocationHook.h"
#include "Vornix.h"
#include "VornixFactory.h"

namespace
{

enum class EAllocation
{
  kPass,
  kHoldFirst, // the first plug-in allocation waits until gRelease
  kFail       // every plug-in allocation fails
};

std::atomic<EAllocation> gMode{EAllocation::kPass};
std::atomic<int> gPluginAllocations{0};
std::atomic<bool> gHolding{false};
std::atomic<bool> gRelease{false};

} // namespace

void OnAllocation(std::size_t size)
{
  // The factory allocates a plug-in object in one piece; nothing else has its size.
  if (size != sizeof(Vornix))
    return;
  const int count = gPluginAllocations.fetch_add(1) + 1;
  if (gMode == EAllocation::kFail)
    throw std::bad_alloc();
  if (gMode == EAllocation::kHoldFirst && count == 1)
  {
    gHolding = true;
    while (!gRelease)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

namespace
{

class FactoryLockTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    gMode = EAllocation::kPass;
    gPluginAllocations = 0;
    gHolding = false;
    gRelease = false;
  }
  void TearDown() override { gMode = EAllocation::kPass; }
};

TEST_F(FactoryLockTest, ASecondCreationWaitsBeforeItsAllocationUntilTheFirstIsBuilt)
{
  gMode = EAllocation::kHoldFirst;
  AAX_CEffectParameters* made[2] = {};
  std::thread first([&] { made[0] = vornix::CreateEffectParameters(); });
  while (!gHolding)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  std::atomic<bool> secondDone{false};
  std::thread second(
      [&]
      {
        made[1] = vornix::CreateEffectParameters();
        secondDone = true;
      });
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(gPluginAllocations.load(), 1) << "the second creation allocated while the first was under way";
  EXPECT_FALSE(secondDone.load());
  gRelease = true;
  first.join();
  second.join();
  EXPECT_EQ(gPluginAllocations.load(), 2);
  ASSERT_NE(made[0], nullptr);
  ASSERT_NE(made[1], nullptr);
  EXPECT_NE(made[0], made[1]);
  made[0]->Release();
  made[1]->Release();
}

TEST_F(FactoryLockTest, AFailedAllocationPassesOnAndLeavesTheLockFree)
{
  gMode = EAllocation::kFail;
  EXPECT_THROW(vornix::CreateEffectParameters(), std::bad_alloc);
  gMode = EAllocation::kPass;
  // Taken again by this thread: a lock left held would never be given.
  AAX_CEffectParameters* made = vornix::CreateEffectParameters();
  ASSERT_NE(made, nullptr);
  made->Release();
  EXPECT_EQ(gPluginAllocations.load(), 2);
}

} // namespace
