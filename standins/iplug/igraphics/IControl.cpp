/*
 * Implements the control base: the bubble action, hover tracking, attaching to a graphics object
 * and the two ways a value arrives. A value from the plug-in is stored, and marks the control
 * dirty only when it differs. A user's value is always stored and marked dirty, sent to the
 * delegate when the control is attached and bound, and then handed to the action function.
 */
#include "IControl.h"

#include "IGEditorDelegate.h"
#include "IGraphics.h"

namespace iplug
{
namespace igraphics
{

void ShowBubbleActionFunc(IControl* pCaller)
{
  IGraphics* graphics = pCaller->GetUI();
  const IParam* param = pCaller->GetParam();
  if (!graphics || !param)
    return;
  std::string text = param->GetDisplay();
  // The label is appended after a space only when it is not empty.
  if (param->GetLabel()[0] != '\0')
    text += std::string(" ") + param->GetLabel();
  const IRECT& bounds = pCaller->GetRECT();
  graphics->ShowBubbleControl(pCaller, bounds.MW(), bounds.T, text);
}

IControl::IControl(const IRECT& bounds, int paramIdx, IActionFunction actionFunc)
  : mRECT(bounds)
  , mParamIdx(paramIdx)
  , mActionFunc(std::move(actionFunc))
{
}

IControl::~IControl() = default;

void IControl::OnMouseDown(float, float) {}
void IControl::OnMouseDrag(float, float, float, float) {}
void IControl::OnMouseUp(float, float) {}

void IControl::OnMouseOver(float, float)
{
  if (!mMouseIsOver)
    SetDirty();
  mMouseIsOver = true;
}

void IControl::OnMouseOut()
{
  if (mMouseIsOver)
    SetDirty();
  mMouseIsOver = false;
}

void IControl::SetAttached(IGraphics* graphics, int tag, const char* group)
{
  mGraphics = graphics;
  mTag = tag;
  mGroup = group ? group : "";
  // A bound control takes the parameter's current normalised value when attached, so it shows the
  // right value before any update arrives.
  if (const IParam* param = GetParam())
    mValue = param->GetNormalized();
}

const IParam* IControl::GetParam() const
{
  if (!mGraphics || mParamIdx == kNoParameter)
    return nullptr;
  return mGraphics->GetDelegate().GetParam(mParamIdx);
}

void IControl::SetValueFromDelegate(double normalizedValue)
{
  if (normalizedValue != mValue)
    SetDirty();
  mValue = normalizedValue;
}

void IControl::SetValueFromUserInput(double normalizedValue)
{
  mValue = normalizedValue;
  SetDirty();
  if (mGraphics && mParamIdx != kNoParameter)
    mGraphics->GetDelegate().SendParameterValueFromUI(mParamIdx, normalizedValue);
  if (mActionFunc)
    mActionFunc(this);
}

} // namespace igraphics
} // namespace iplug
