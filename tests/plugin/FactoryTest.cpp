// The instance factory under its lock, destruction on the host's last release, and the module entry routine.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "ModuleEntry.h"
#include "Vornix.h"
#include "VornixFactory.h"

namespace
{

TEST(ModuleEntryTest, EveryReasonStoresTheHandleAndSucceeds)
{
  EXPECT_EQ(gModuleHandle.load(), nullptr);
  int marker = 0;
  for (uint32_t reason : {DLL_PROCESS_ATTACH, DLL_THREAD_ATTACH, DLL_THREAD_DETACH, DLL_PROCESS_DETACH, 77u})
  {
    EXPECT_EQ(ModuleEntry(&marker, reason, nullptr), 1);
    EXPECT_EQ(gModuleHandle.load(), &marker);
  }
}

TEST(FactoryTest, TheHostGetsTheParametersPartAndItsLastReleaseDestroysTheObjectOnce)
{
  const int32_t before = CACFUnknown::GetActiveObjectCount();
  AAX_CEffectParameters* parameters = CreateEffectParameters();
  ASSERT_NE(parameters, nullptr);
  EXPECT_EQ(CACFUnknown::GetActiveObjectCount(), before + 1);
  // The pointer is the object's AAX part, not its start; converted back it is the object the factory made.
  auto* plugin = static_cast<Vornix*>(static_cast<iplug::AAX_CIPlugParameters*>(parameters));
  EXPECT_NE(static_cast<void*>(plugin), static_cast<void*>(parameters));
  EXPECT_EQ(dynamic_cast<Vornix*>(parameters), plugin);
  EXPECT_EQ(plugin->GetParam(4)->Value(), 100.0);

  void* interface = nullptr;
  ASSERT_EQ(parameters->QueryInterface(IID_IAAXEffectParametersV4, &interface), ACF_OK);
  EXPECT_EQ(parameters->Release(), 1u);
  EXPECT_EQ(CACFUnknown::GetActiveObjectCount(), before + 1);
  EXPECT_EQ(static_cast<AAX_IACFEffectParameters_V4*>(interface)->Release(), 0u);
  EXPECT_EQ(CACFUnknown::GetActiveObjectCount(), before);
}

TEST(FactoryTest, ConcurrentFirstCreationsMakeBothObjects)
{
  AAX_CEffectParameters* made[2] = {};
  std::thread first([&] { made[0] = CreateEffectParameters(); });
  std::thread second([&] { made[1] = CreateEffectParameters(); });
  first.join();
  second.join();
  ASSERT_NE(made[0], nullptr);
  ASSERT_NE(made[1], nullptr);
  EXPECT_NE(made[0], made[1]);
  made[0]->Release();
  made[1]->Release();
}

TEST(FactoryTest, CreationWaitsForTheLock)
{
  std::atomic<bool> created{false};
  Vornix* plugin = nullptr;
  std::unique_lock<std::mutex> held(FactoryLock());
  std::thread creator(
      [&]
      {
        plugin = CreatePluginInstance(iplug::InstanceInfo{});
        created = true;
      });
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_FALSE(created.load());
  held.unlock();
  creator.join();
  EXPECT_TRUE(created.load());
  ASSERT_NE(plugin, nullptr);
  // The lock is free again for the next creation.
  EXPECT_TRUE(FactoryLock().try_lock());
  FactoryLock().unlock();
  static_cast<iplug::AAX_CIPlugParameters*>(plugin)->Release();
}

} // namespace
