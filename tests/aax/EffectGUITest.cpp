// AAX_CEffectGUI: the editor's view opens in the host's container and closes when the container is taken
// away.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AAX_IEffectGUI.h"
#include "FakeHost.h"

namespace
{

using aax_testing::FakeHostObject;
using aax_testing::FakeNothing;

class FakeViewContainer : public FakeHostObject<AAX_IACFViewContainer>
{
public:
  FakeViewContainer()
    : FakeHostObject(IID_IAAXViewContainerV1)
  {
  }
  void* GetPtr() override { return this; }
  AAX_Result SetViewSize(int32_t, int32_t) override { return AAX_SUCCESS; }
};

class TestGUI : public AAX_CEffectGUI
{
public:
  using AAX_CEffectGUI::GetEffectParameters;
  using AAX_CEffectGUI::GetViewContainer;
  std::vector<std::string> mCalls;

protected:
  void CreateViewContainer() override { mCalls.push_back("container"); }
  void CreateViewContents() override { mCalls.push_back("contents"); }
  void DeleteViewContainer() override { mCalls.push_back("delete"); }
};

TEST(EffectGUITest, TheViewFollowsTheHostsContainer)
{
  FakeNothing effectParameters;
  FakeViewContainer container;
  FakeNothing notAContainer;
  auto* gui = new TestGUI;

  EXPECT_EQ(gui->Initialize(nullptr), AAX_ERROR_NULL_ARGUMENT);
  EXPECT_EQ(gui->Initialize(&effectParameters), AAX_SUCCESS);
  EXPECT_EQ(gui->GetEffectParameters(), &effectParameters);
  EXPECT_EQ(effectParameters.mRefs, 1);

  EXPECT_EQ(gui->SetViewContainer(&notAContainer), AAX_ERROR_NULL_OBJECT);
  EXPECT_TRUE(gui->mCalls.empty());
  EXPECT_EQ(gui->SetViewContainer(&container), AAX_SUCCESS);
  EXPECT_EQ(gui->GetViewContainer(), &container);
  EXPECT_EQ(container.mRefs, 1);
  EXPECT_EQ(gui->SetViewContainer(nullptr), AAX_SUCCESS);
  EXPECT_EQ(gui->SetViewContainer(nullptr), AAX_SUCCESS) << "closing a closed view does nothing";
  EXPECT_EQ(gui->mCalls, (std::vector<std::string>{"container", "contents", "delete"}));
  EXPECT_EQ(container.mRefs, 0);
  EXPECT_EQ(gui->GetViewContainer(), nullptr);

  // Released while open: every reference is given back.
  EXPECT_EQ(gui->SetViewContainer(&container), AAX_SUCCESS);
  EXPECT_EQ(gui->Release(), 0u);
  EXPECT_EQ(container.mRefs, 0);
  EXPECT_EQ(effectParameters.mRefs, 0);
  EXPECT_EQ(CACFUnknown::GetActiveObjectCount(), 0);
}

TEST(EffectGUITest, UninitializeClosesTheView)
{
  FakeNothing effectParameters;
  FakeViewContainer container;
  auto* gui = new TestGUI;
  gui->Initialize(&effectParameters);
  gui->SetViewContainer(&container);
  EXPECT_EQ(gui->Uninitialize(), AAX_SUCCESS);
  EXPECT_EQ(gui->mCalls.back(), "delete");
  EXPECT_EQ(container.mRefs, 0);
  EXPECT_EQ(effectParameters.mRefs, 0);
  void* found = nullptr;
  EXPECT_EQ(gui->QueryInterface(IID_IAAXEffectGUIV1, &found), ACF_OK);
  EXPECT_EQ(found, static_cast<AAX_IACFEffectGUI*>(gui));
  EXPECT_EQ(gui->Release(), 1u);
  EXPECT_EQ(gui->Release(), 0u);
}

} // namespace
