/*
 * Implements the bitmap controls. The plain control is sized to one frame of its strip and draws
 * the frame that its normalised value selects. The knob turns pointer drags into value changes
 * between a begin call on mouse down and an end call on mouse up to the delegate. The switch steps
 * the value on each click and wraps it in its own begin and end calls. Both send the new value
 * through SetValueFromUserInput, so the plug-in and the action function see it.
 */
#include "IBitmapControls.h"

#include <cmath>

#include "IGEditorDelegate.h"
#include "IGraphics.h"

namespace iplug
{
namespace igraphics
{

IBitmapControl::IBitmapControl(float x, float y, const IBitmap& bitmap, int paramIdx)
  : IControl(IRECT(x, y, x + static_cast<float>(bitmap.FW()), y + static_cast<float>(bitmap.FH())), paramIdx)
  , mBitmap(bitmap)
{
}

int IBitmapControl::FrameIndex() const
{
  const int last = mBitmap.N() - 1;
  // Rounds to the nearest frame. With 5 frames (last = 4), a value of 0.6 gives lround(2.4) = 2.
  // The clamp keeps any value outside 0..1 within the strip.
  const int frame = static_cast<int>(std::lround(mValue * last));
  return frame < 0 ? 0 : (frame > last ? last : frame);
}

void IBitmapControl::Draw(IGraphics& g)
{
  g.DrawBitmap(mBitmap, mRECT, FrameIndex());
}

IBKnobControl::IBKnobControl(float x, float y, const IBitmap& bitmap, int paramIdx, EDirection direction,
                             double gearing)
  : IBitmapControl(x, y, bitmap, paramIdx)
  , mDirection(direction)
  , mGearing(gearing)
{
}

void IBKnobControl::OnMouseDown(float, float)
{
  if (GetUI())
    GetUI()->GetDelegate().BeginInformHostOfParamChangeFromUI(GetParamIdx());
}

void IBKnobControl::OnMouseDrag(float, float, float dX, float dY)
{
  // The vertical travel is negated because screen y grows downward. Dividing by gearing times the
  // size means that at gearing 4 a 50-point knob needs a 200-point drag to cross the whole range.
  const double travel = mDirection == EDirection::Vertical ? -static_cast<double>(dY) / (mGearing * mRECT.H())
                                                           : static_cast<double>(dX) / (mGearing * mRECT.W());
  double value = mValue + travel;
  value = value < 0.0 ? 0.0 : (value > 1.0 ? 1.0 : value);
  if (value != mValue)
    SetValueFromUserInput(value);
}

void IBKnobControl::OnMouseUp(float, float)
{
  if (GetUI())
    GetUI()->GetDelegate().EndInformHostOfParamChangeFromUI(GetParamIdx());
}

IBSwitchControl::IBSwitchControl(float x, float y, const IBitmap& bitmap, int paramIdx)
  : IBitmapControl(x, y, bitmap, paramIdx)
{
}

void IBSwitchControl::OnMouseDown(float, float)
{
  // With N frames each click adds 1/(N-1). With 3 frames the value goes 0, 0.5, 1, then 1.5, which
  // wraps to 0. The 1e-9 tolerance stops a float result just above 1 from wrapping early, and the
  // clamp below trims it to 1.
  const int steps = mBitmap.N() > 1 ? mBitmap.N() - 1 : 1;
  double value = mValue + 1.0 / steps;
  if (value > 1.0 + 1e-9)
    value = 0.0;
  if (GetUI())
    GetUI()->GetDelegate().BeginInformHostOfParamChangeFromUI(GetParamIdx());
  SetValueFromUserInput(value > 1.0 ? 1.0 : value);
  if (GetUI())
    GetUI()->GetDelegate().EndInformHostOfParamChangeFromUI(GetParamIdx());
}

} // namespace igraphics
} // namespace iplug
