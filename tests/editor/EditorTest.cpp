// The editor: its layout, the controls' behaviour, parameter traffic both ways, the corner handle and the
// editor block of the state, with the pictures and font from the embedded resources.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <thread>

#include "../plugin/RendersLike.h"
#include "AaxInstance.h"
#include "IGraphics.h"
#include "ModuleEntry.h"
#include "ParamIds.h"

namespace
{

using namespace iplug::igraphics;
using vornix::testing::AaxInstance;
using vornix::testing::MakeChunk;

/** The host's native window: keeps the last frame and forwards pointer events. */
class FakeWindow : public NativeWindow
{
public:
  void SetHandler(NativeWindowHandler* handler) override { mHandler = handler; }
  void ShowFrame(const unsigned char*, int width, int height) override
  {
    mFrameWidth = width;
    mFrameHeight = height;
    ++mFrames;
  }
  float GetScreenScale() const override { return mScreenScale; }
  bool WantsScreenWindow() const override { return false; }
  void OnScreenWindowClosed() override {}

  void Click(int x, int y)
  {
    mHandler->OnMouseDown(x, y);
    mHandler->OnMouseUp(x, y);
  }
  void Drag(int x0, int y0, int x1, int y1)
  {
    mHandler->OnMouseDown(x0, y0);
    mHandler->OnMouseDrag(x1, y1);
    mHandler->OnMouseUp(x1, y1);
  }

  NativeWindowHandler* mHandler = nullptr;
  float mScreenScale = 1.0f;
  int mFrameWidth = 0;
  int mFrameHeight = 0;
  int mFrames = 0;
};

class EditorTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    ModuleEntry(ModuleHandleFromAddress(reinterpret_cast<void*>(&ModuleEntry)), 1, nullptr);
  }

  IGraphics& Open()
  {
    mInstance.Plugin().OpenWindow(&mWindow);
    EXPECT_NE(mInstance.Plugin().GetUI(), nullptr);
    return *mInstance.Plugin().GetUI();
  }
  std::vector<uint8_t> EditorBlock()
  {
    const auto chunk = mInstance.GetChunk();
    return std::vector<uint8_t>(chunk.begin(), chunk.begin() + 12);
  }
  // Runs the editor's timers long enough for the 20 ms parameter timer to fire.
  void Idle(IGraphics& g)
  {
    std::this_thread::sleep_for(std::chrono::milliseconds(IGraphics::kParameterTimerMs + 5));
    g.OnTimer();
  }

  // The window outlives the instance, whose editor may still be open in it at the end.
  FakeWindow mWindow;
  AaxInstance mInstance;
};

TEST_F(EditorTest, TheLayoutHasTheBackgroundAndSevenControlsAndNothingAccumulates)
{
  struct Row
  {
    int mParamIdx;
    IRECT mBounds;
    bool mKnob;
    bool mBubble;
  } const rows[] = {
      {kInput, {42, 35, 135, 128}, true, true},      {kOutput, {652, 35, 745, 128}, true, true},
      {kDrive, {348, 35, 441, 128}, true, true},     {kShape, {194, 35, 287, 128}, true, true},
      {kMix, {500, 35, 593, 128}, true, true},       {kOversampling, {4, 175, 124, 187}, false, true},
      {kBypass, {377, 148, 410, 181}, false, false},
  };
  for (int opening = 0; opening < 3; ++opening)
  {
    SCOPED_TRACE(opening);
    IGraphics& g = Open();
    ASSERT_EQ(g.NControls(), 8);
    auto* background = dynamic_cast<IBitmapControl*>(g.GetControl(0));
    ASSERT_NE(background, nullptr);
    EXPECT_EQ(background->GetRECT(), IRECT(0, 0, 785, 206));
    EXPECT_EQ(background->GetParamIdx(), iplug::kNoParameter);
    for (int i = 0; i < 7; ++i)
    {
      IControl* control = g.GetControl(i + 1);
      EXPECT_EQ(control->GetParamIdx(), rows[i].mParamIdx);
      EXPECT_EQ(control->GetRECT(), rows[i].mBounds) << i;
      EXPECT_EQ(dynamic_cast<IBKnobControl*>(control) != nullptr, rows[i].mKnob);
      EXPECT_EQ(dynamic_cast<IBSwitchControl*>(control) != nullptr, !rows[i].mKnob);
      EXPECT_EQ(static_cast<bool>(control->GetActionFunction()), rows[i].mBubble);
      EXPECT_EQ(control->GetTag(), iplug::kNoTag);
    }
    ASSERT_NE(g.GetCornerResizer(), nullptr);
    EXPECT_EQ(g.GetCornerResizer()->GetRECT(), IRECT(766, 187, 784, 205));
    EXPECT_NE(g.GetBubbleControl(), nullptr);
    EXPECT_EQ(g.GetBubbleControl()->GetTextStyle().mSize, 14.0f);
    EXPECT_EQ(g.GetBubbleControl()->GetTextStyle().mFont, "Roboto-Regular");
    EXPECT_TRUE(g.MouseOverEnabled());
    EXPECT_EQ(g.Width(), 785);
    EXPECT_EQ(g.Height(), 206);
    EXPECT_EQ(g.FPS(), 60);
    EXPECT_EQ(g.GetModuleHandle(), vornix::gModuleHandle.load());
    mInstance.Plugin().CloseWindow();
    EXPECT_EQ(mInstance.Plugin().GetUI(), nullptr);
    EXPECT_EQ(mWindow.mHandler, nullptr);
  }
}

TEST_F(EditorTest, PicturesComeFromTheStoredDoubleScaleResourcesOnEveryScreen)
{
  for (float screenScale : {1.0f, 2.0f, 3.0f})
  {
    mWindow.mScreenScale = screenScale;
    IGraphics& g = Open();
    const auto* knob = static_cast<IBitmapControl*>(g.GetControl(1));
    EXPECT_EQ(knob->GetBitmap().GetScale(), 2);
    EXPECT_EQ(knob->GetBitmap().FW(), 93);
    EXPECT_EQ(knob->GetBitmap().FH(), 93);
    EXPECT_EQ(knob->GetBitmap().N(), 61);
    mInstance.Plugin().CloseWindow();
  }
}

TEST_F(EditorTest, KnobsShowTheFirstFrameAtTheMinimumAndTheLastAtTheMaximum)
{
  IGraphics& g = Open();
  auto* input = static_cast<IBKnobControl*>(g.GetControl(1));
  EXPECT_EQ(input->FrameIndex(), 30); // 0 dB is the middle
  mInstance.Parameters().SetParameterNormalizedValue("2", 0.0);
  EXPECT_EQ(input->FrameIndex(), 30) << "host changes reach the controls on the editor's timer";
  Idle(g);
  EXPECT_EQ(input->FrameIndex(), 0);
  mInstance.Parameters().SetParameterNormalizedValue("2", 1.0);
  Idle(g);
  EXPECT_EQ(input->FrameIndex(), 60);
}

TEST_F(EditorTest, AVerticalDragOf372PointsCrossesTheWholeRangeAndShowsTheBubble)
{
  IGraphics& g = Open();
  mInstance.mController.Delegate().TakeEvents();
  mWindow.Drag(88, 400, 88, 400 - 372); // starts outside any knob: nothing moves
  EXPECT_EQ(mInstance.Plugin().GetParam(kInput)->Value(), 0.0);

  mWindow.Drag(88, 100, 88, 100 + 186); // down by half the range: from 0 dB to -24 dB
  EXPECT_EQ(mInstance.Plugin().GetParam(kInput)->Value(), -24.0);
  mWindow.Drag(88, 100, 88, 100 - 372);
  EXPECT_EQ(mInstance.Plugin().GetParam(kInput)->Value(), 24.0);
  EXPECT_EQ(mInstance.mController.Delegate().HostValue("2"), 1.0);
  auto expected = vornix::testing::MakeReference();
  expected->SetInputGain(24.0);
  EXPECT_TRUE(vornix::testing::RendersLike(mInstance.Plugin(), *expected));
  const std::vector<std::string> events = mInstance.mController.Delegate().TakeEvents();
  ASSERT_FALSE(events.empty());
  EXPECT_EQ(events.front(), "touch 2");
  EXPECT_EQ(events.back(), "release 2");

  std::string text;
  float x = 0, y = 0;
  ASSERT_TRUE(g.GetTooltip(text, x, y));
  EXPECT_EQ(text, "24.0 dB");
  EXPECT_EQ(x, 88.5f);
  EXPECT_EQ(y, 35.0f);
}

TEST_F(EditorTest, EveryKnobMovesAQuarterOfItsRangeForADragOf93Points)
{
  // Drags that stop short of the range's ends, so that a different gearing gives a different value.
  struct Row
  {
    int mControl;
    int mParamIdx;
    int mDy;
    double mValue;
  } const rows[] = {
      {1, kInput, -93, 12.0}, {2, kOutput, 93, -12.0}, {3, kDrive, -93, 25.0},
      {4, kShape, -93, 25.0}, {5, kMix, 93, 75.0},
  };
  IGraphics& g = Open();
  for (const Row& row : rows)
  {
    const IRECT bounds = g.GetControl(row.mControl)->GetRECT();
    const int x = static_cast<int>(bounds.L + bounds.W() / 2.0f);
    const int y = static_cast<int>(bounds.T + bounds.H() / 2.0f);
    mWindow.Drag(x, y, x, y + row.mDy);
    EXPECT_EQ(mInstance.Plugin().GetParam(row.mParamIdx)->Value(), row.mValue) << row.mParamIdx;
  }
  // The same distance in three moves goes as far; sideways movement does nothing.
  mWindow.mHandler->OnMouseDown(88, 80);
  for (int step = 1; step <= 3; ++step)
    mWindow.mHandler->OnMouseDrag(88 + 40 * step, 80 + 31 * step);
  mWindow.mHandler->OnMouseUp(208, 173);
  EXPECT_NEAR(mInstance.Plugin().GetParam(kInput)->Value(), 0.0, 1e-9);
}

TEST_F(EditorTest, SwitchesToggleAndOnlyOversamplingShowsTheBubble)
{
  IGraphics& g = Open();
  std::string text;
  float x = 0, y = 0;
  mWindow.Click(390, 160);
  EXPECT_EQ(mInstance.Plugin().GetParam(kBypass)->Value(), 1.0);
  EXPECT_FALSE(g.GetTooltip(text, x, y));
  auto expected = vornix::testing::MakeReference();
  expected->SetBypass(true);
  EXPECT_TRUE(vornix::testing::RendersLike(mInstance.Plugin(), *expected));
  mWindow.Click(390, 160);
  EXPECT_EQ(mInstance.Plugin().GetParam(kBypass)->Value(), 0.0);

  mWindow.Click(60, 180);
  EXPECT_EQ(mInstance.Plugin().GetParam(kOversampling)->Value(), 1.0);
  ASSERT_TRUE(g.GetTooltip(text, x, y));
  EXPECT_EQ(text, "Oversampling On");
  EXPECT_EQ(x, 64.0f);
  EXPECT_EQ(y, 175.0f);
  EXPECT_EQ(static_cast<IBSwitchControl*>(g.GetControl(6))->FrameIndex(), 1);
  mWindow.Click(60, 180);
  ASSERT_TRUE(g.GetTooltip(text, x, y));
  EXPECT_EQ(text, "Oversampling Off");
}

TEST_F(EditorTest, TheCornerHandleScalesThePanelWithinHalfAndDouble)
{
  IGraphics& g = Open();
  ICornerResizerControl* corner = g.GetCornerResizer();
  EXPECT_EQ(corner->CurrentColor(), IColor(10, 0, 0, 0));
  mWindow.mHandler->OnMouseMove(775, 196);
  EXPECT_EQ(corner->CurrentColor(), IColor(255, 0, 0, 0));

  mWindow.Drag(775, 196, 775 * 3, 196 * 3);
  EXPECT_EQ(g.GetDrawScale(), 2.0f);
  EXPECT_EQ(g.Width(), 785);
  EXPECT_EQ(g.Height(), 206);
  EXPECT_EQ(mWindow.mFrameWidth, 1570);
  EXPECT_EQ(mWindow.mFrameHeight, 412);
  EXPECT_EQ(g.GetControl(1)->GetRECT(), IRECT(42, 35, 135, 128));
  // At scale 2 the handle is at twice the pixels; dragging to a tenth sets the floor.
  mWindow.Drag(1550, 392, 155, 39);
  EXPECT_EQ(g.GetDrawScale(), 0.5f);
  EXPECT_EQ(mWindow.mFrameWidth, 392);
  EXPECT_EQ(mWindow.mFrameHeight, 103);
  // A drag to 1.5 times the start, the smaller of the two ratios.
  mWindow.Drag(387, 98, 387 * 3, 147);
  EXPECT_EQ(g.GetDrawScale(), 0.75f);
}

TEST_F(EditorTest, TheEditorBlockFollowsTheOpenEditorAndIsRememberedAfterClosing)
{
  IGraphics& g = Open();
  EXPECT_EQ(EditorBlock(), (std::vector<uint8_t>{0x11, 0x03, 0, 0, 0xCE, 0, 0, 0, 0, 0, 0x80, 0x3F}));

  // Scale 3 restored while open is kept to 2; a zero field leaves the editor as it was.
  mInstance.SetChunk(MakeChunk(785, 206, 3.0f, {0, 0, 0, 0, 100, 0, 0}));
  EXPECT_EQ(g.GetDrawScale(), 2.0f);
  EXPECT_EQ(EditorBlock(), MakeChunk(785, 206, 2.0f, {}));
  mInstance.SetChunk(MakeChunk(0, 206, 1.0f, {0, 0, 0, 0, 100, 0, 0}));
  EXPECT_EQ(EditorBlock(), MakeChunk(785, 206, 2.0f, {}));
  // A restore while open shows the restored values on the controls at once.
  mInstance.SetChunk(MakeChunk(785, 206, 2.0f, {100, 0, 0, 0, 100, 0, 0}));
  EXPECT_EQ(static_cast<IBKnobControl*>(g.GetControl(3))->FrameIndex(), 60);

  mInstance.Plugin().CloseWindow();
  EXPECT_EQ(EditorBlock(), MakeChunk(785, 206, 2.0f, {}));
  // Reopening applies the remembered size and scale.
  EXPECT_EQ(Open().GetDrawScale(), 2.0f);
  mInstance.Plugin().CloseWindow();

  // Restored while closed: remembered as read, out-of-limit values included, and applied within limits.
  mInstance.SetChunk(MakeChunk(785, 500, 1.5f, {0, 0, 0, 0, 100, 0, 0}));
  EXPECT_EQ(EditorBlock(), MakeChunk(785, 500, 1.5f, {}));
  IGraphics& reopened = Open();
  EXPECT_EQ(reopened.Height(), 412);
  EXPECT_EQ(reopened.GetDrawScale(), 1.5f);
}

TEST_F(EditorTest, ARestoredScaleOutsideTheLimitsIsClampedAndNaNIsIgnored)
{
  const float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const std::pair<float, float> cases[] = {{-1.0f, 0.5f}, {-inf, 0.5f}, {inf, 2.0f},   {1e30f, 2.0f},
                                           {nan, 1.0f},   {0.1f, 0.5f}, {1.25f, 1.25f}};
  // Restored while open, each from the built scale.
  IGraphics& g = Open();
  for (const auto& [restored, expected] : cases)
  {
    mInstance.SetChunk(MakeChunk(785, 206, 1.0f, {0, 0, 0, 0, 100, 0, 0}));
    mInstance.SetChunk(MakeChunk(785, 206, restored, {0, 0, 0, 0, 100, 0, 0}));
    EXPECT_EQ(g.GetDrawScale(), expected) << restored;
  }
  mInstance.Plugin().CloseWindow();

  // Restored while closed: remembered as read, applied within the limits at the next opening.
  for (const auto& [restored, expected] : {cases[0], cases[2], cases[4]})
  {
    mInstance.SetChunk(MakeChunk(785, 206, restored, {0, 0, 0, 0, 100, 0, 0}));
    const auto block = EditorBlock();
    EXPECT_EQ(std::memcmp(block.data() + 8, &restored, sizeof(float)), 0) << restored;
    EXPECT_EQ(Open().GetDrawScale(), expected) << restored;
    mInstance.Plugin().CloseWindow();
  }
}

} // namespace
