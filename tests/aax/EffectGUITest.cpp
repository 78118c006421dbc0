// AAX_CEffectGUI: the editor's view opens in the host's container and closes when the container is taken
// away.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AAX_IEffectGUI.h"
#include "HostWindow.h"

namespace
{

using NoInterfaces = vornix::host::HostObject<IACFUnknown>;

/** The host's view container, with the window it hands out. */
struct ViewContainer
{
  // Declared before mContainer because members are constructed in declaration order, and the
  // container is built from this window.
  vornix::host::HostNativeWindow mWindow{1.0f, false};
  vornix::host::HostViewContainer mContainer{mWindow};
};

// Records which view hooks the base calls, in order, so the tests can check the open and close
// sequences.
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
  NoInterfaces effectParameters;
  ViewContainer view;
  vornix::host::HostViewContainer& container = view.mContainer;
  NoInterfaces notAContainer;
  auto* gui = new TestGUI;

  // A null parameters object is refused, and the accepted one is held with one reference.
  EXPECT_EQ(gui->Initialize(nullptr), AAX_ERROR_NULL_ARGUMENT);
  EXPECT_EQ(gui->Initialize(&effectParameters), AAX_SUCCESS);
  EXPECT_EQ(gui->GetEffectParameters(), &effectParameters);
  EXPECT_EQ(effectParameters.References(), 1);

  // An object that answers no view-container interface is refused before any hook runs.
  EXPECT_EQ(gui->SetViewContainer(&notAContainer), AAX_ERROR_NULL_OBJECT);
  EXPECT_TRUE(gui->mCalls.empty());
  EXPECT_EQ(gui->SetViewContainer(&container), AAX_SUCCESS);
  EXPECT_EQ(gui->GetViewContainer(), &container);
  EXPECT_EQ(container.References(), 1);
  EXPECT_EQ(gui->SetViewContainer(nullptr), AAX_SUCCESS);
  EXPECT_EQ(gui->SetViewContainer(nullptr), AAX_SUCCESS) << "closing a closed view does nothing";
  // Opening runs the container and contents hooks, and closing runs delete once, even after the
  // second null.
  EXPECT_EQ(gui->mCalls, (std::vector<std::string>{"container", "contents", "delete"}));
  EXPECT_EQ(container.References(), 0);
  EXPECT_EQ(gui->GetViewContainer(), nullptr);

  // Released while open: every reference is given back.
  EXPECT_EQ(gui->SetViewContainer(&container), AAX_SUCCESS);
  // Releasing the only reference while a view is open also gives back the container and the effect
  // parameters and deletes the instance, so no counted object remains.
  EXPECT_EQ(gui->Release(), 0u);
  EXPECT_EQ(container.References(), 0);
  EXPECT_EQ(effectParameters.References(), 0);
  EXPECT_EQ(CACFUnknown::GetActiveObjectCount(), 0);
}

TEST(EffectGUITest, UninitializeClosesTheView)
{
  NoInterfaces effectParameters;
  ViewContainer view;
  vornix::host::HostViewContainer& container = view.mContainer;
  auto* gui = new TestGUI;
  gui->Initialize(&effectParameters);
  gui->SetViewContainer(&container);
  EXPECT_EQ(gui->Uninitialize(), AAX_SUCCESS);
  EXPECT_EQ(gui->mCalls.back(), "delete");
  EXPECT_EQ(container.References(), 0);
  EXPECT_EQ(effectParameters.References(), 0);
  void* found = nullptr;
  // Uninitialize leaves the object alive, still answering its interfaces. The reference from new
  // plus the one QueryInterface took need two releases.
  EXPECT_EQ(gui->QueryInterface(IID_IAAXEffectGUIV1, &found), ACF_OK);
  EXPECT_EQ(found, static_cast<AAX_IACFEffectGUI*>(gui));
  EXPECT_EQ(gui->Release(), 1u);
  EXPECT_EQ(gui->Release(), 0u);
}

} // namespace
