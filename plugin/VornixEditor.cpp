#include "VornixEditor.h"

#include "IGraphicsWin.h"
#include "ModuleEntry.h"
#include "ParamIds.h"
#include "VornixConfig.h"

using namespace iplug::igraphics;

namespace
{

enum class EKind
{
  kKnob,
  kSwitch
};

struct ControlRow
{
  EKind mKind;
  float mX;
  float mY;
  const char* mPicture;
  int mFrames;
  int mParamIdx;
  bool mBubble;
};

// In the order the layout attaches them; the knob row reads Input, Shape, Vyre, Mix, Output from the left.
constexpr ControlRow kLayout[] = {
    {EKind::kKnob, 42, 35, "KNOB.png", 61, kInput, true},
    {EKind::kKnob, 652, 35, "KNOB.png", 61, kOutput, true},
    {EKind::kKnob, 348, 35, "KNOB.png", 61, kDrive, true},
    {EKind::kKnob, 194, 35, "KNOB.png", 61, kShape, true},
    {EKind::kKnob, 500, 35, "KNOB.png", 61, kMix, true},
    {EKind::kSwitch, 4, 175, "OVER.png", 2, kOversampling, true},
    {EKind::kSwitch, 377, 148, "BY.png", 2, kBypass, false},
};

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

  for (const ControlRow& row : kLayout)
  {
    const IBitmap bitmap = pGraphics->LoadBitmap(row.mPicture, row.mFrames, false, 0);
    IControl* control = nullptr;
    if (row.mKind == EKind::kKnob)
      control = new IBKnobControl(row.mX, row.mY, bitmap, row.mParamIdx, EDirection::Vertical, kKnobGearing);
    else
      control = new IBSwitchControl(row.mX, row.mY, bitmap, row.mParamIdx);
    pGraphics->AttachControl(control, iplug::kNoTag, "");
    if (row.mBubble)
      control->SetActionFunction(ShowBubbleActionFunc);
  }
}

} // namespace vornix
