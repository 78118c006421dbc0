#pragma once

#include "IBitmap.h"
#include "IControl.h"

namespace iplug
{
namespace igraphics
{

enum class EDirection
{
  Vertical,
  Horizontal
};

/** A static picture, or a frame of a strip chosen by the value; bound to no parameter by default. */
class IBitmapControl : public IControl
{
public:
  IBitmapControl(float x, float y, const IBitmap& bitmap, int paramIdx = kNoParameter);
  void Draw(IGraphics& g) override;
  const IBitmap& GetBitmap() const { return mBitmap; }
  /** The frame shown for the current value: 0 at the minimum, N - 1 at the maximum. */
  int FrameIndex() const;

protected:
  IBitmap mBitmap;
};

/** A film-strip knob: a drag in its direction changes the value; upward or rightward raises it. At gearing g
 * a drag over g times the knob's height (or width) crosses the whole range. */
class IBKnobControl : public IBitmapControl
{
public:
  IBKnobControl(float x, float y, const IBitmap& bitmap, int paramIdx,
                EDirection direction = EDirection::Vertical, double gearing = 4.0);
  void OnMouseDown(float x, float y) override;
  void OnMouseDrag(float x, float y, float dX, float dY) override;
  void OnMouseUp(float x, float y) override;

private:
  EDirection mDirection;
  double mGearing;
};

/** A bitmap switch: a click moves the value by one frame's step and wraps past the maximum to 0. */
class IBSwitchControl : public IBitmapControl
{
public:
  IBSwitchControl(float x, float y, const IBitmap& bitmap, int paramIdx);
  void OnMouseDown(float x, float y) override;
};

} // namespace igraphics
} // namespace iplug
