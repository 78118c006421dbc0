/*
 * Makes the Windows graphics object for the editor and fills it. The fixed elements come first,
 * then one control per row of the layout table, each a knob or a switch bound to that row's
 * parameter.
 */
#include "VornixEditor.h"

#include "EditorLayout.h"
#include "IGraphicsWin.h"
#include "ModuleEntry.h"
#include "VornixConfig.h"

using namespace iplug::igraphics;

namespace
{

constexpr double kKnobGearing = 4.0;
constexpr float kCornerSize = 20.0f;

} // namespace

namespace vornix
{

IGraphics* CreateEditorGraphics(IGEditorDelegate& delegate)
{
  auto* graphics = new IGraphicsWin(delegate, kEditorWidth, kEditorHeight, kEditorFps, 1.0f);
  graphics->SetWinModuleHandle(gModuleHandle.load());
  return graphics;
}

void BuildEditorLayout(IGraphics* pGraphics)
{
  pGraphics->AttachCornerResizer(EUIResizerMode::Scale, false, IColor(10, 0, 0, 0), IColor(255, 0, 0, 0),
                                 IColor(255, 0, 0, 0), kCornerSize);
  pGraphics->AttachBackground("BG.png");
  pGraphics->EnableMouseOver(true);
  pGraphics->EnableMultiTouch(pGraphics->PlatformSupportsMultiTouch());
  pGraphics->AttachBubbleControl(IText());
  pGraphics->LoadFont("Roboto-Regular", "Roboto-Regular.ttf");

  for (const vornix::EditorControlRow& row : vornix::kEditorLayout)
  {
    // Loads the row's picture as a film strip with mFrames frames.
    const IBitmap bitmap = pGraphics->LoadBitmap(row.mPicture, row.mFrames, false, 0);
    IControl* control = nullptr;
    // Knobs turn by vertical drag with the file's gearing, and every other kind of row becomes a
    // switch.
    if (row.mKind == vornix::EEditorControl::kKnob)
      control = new IBKnobControl(row.mX, row.mY, bitmap, row.mParamIdx, EDirection::Vertical, kKnobGearing);
    else
      control = new IBSwitchControl(row.mX, row.mY, bitmap, row.mParamIdx);
    pGraphics->AttachControl(control, iplug::kNoTag, "");
    // Only rows with mBubble show the bubble control attached above while they are changed.
    if (row.mBubble)
      control->SetActionFunction(ShowBubbleActionFunc);
  }
}

} // namespace vornix
