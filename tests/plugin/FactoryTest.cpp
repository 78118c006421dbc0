// The instance factory, destruction on the host's last release, and the module entry routine (the factory's
// lock: FactoryLockTest.cpp).
#include <gtest/gtest.h>

#include <thread>

#include "ModuleEntry.h"
#include "Vornix.h"
#include "VornixFactory.h"

namespace
{

TEST(ModuleEntryTest, EveryReasonStoresTheHandleAndSucceeds)
{
  EXPECT_EQ(vornix::gModuleHandle.load(), nullptr);
  int marker = 0;
  for (uint32_t reason : {DLL_PROCESS_ATTACH, DLL_THREAD_ATTACH, DLL_THREAD_DETACH, DLL_PROCESS_DETACH, 77u})
  {
    EXPECT_EQ(ModuleEntry(&marker, reason, nullptr), 1);
    EXPECT_EQ(vornix::gModuleHandle.load(), &marker);
  }
}

TEST(FactoryTest, TheHostGetsTheParametersPartAndItsLastReleaseDestroysTheObjectOnce)
{
  const int32_t before = CACFUnknown::GetActiveObjectCount();
  AAX_CEffectParameters* parameters = vornix::CreateEffectParameters();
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
  std::thread first([&] { made[0] = vornix::CreateEffectParameters(); });
  std::thread second([&] { made[1] = vornix::CreateEffectParameters(); });
  first.join();
  second.join();
  ASSERT_NE(made[0], nullptr);
  ASSERT_NE(made[1], nullptr);
  EXPECT_NE(made[0], made[1]);
  made[0]->Release();
  made[1]->Release();
}

} // namespace
