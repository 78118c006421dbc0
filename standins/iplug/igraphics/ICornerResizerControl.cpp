/*
 * Implements the corner resize handle. It places itself in the panel's bottom-right corner and
 * draws a triangle whose colour follows the drag and hover state. BeginDrag records the starting
 * pointer position and scale. Drag asks the graphics to resize with that scale times the pointer's
 * movement ratio. EndDrag clears the drag state, and Drag does nothing unless BeginDrag ran first.
 */
#include "ICornerResizerControl.h"

#include <algorithm>

#include "IGraphics.h"

namespace iplug
{
namespace igraphics
{

ICornerResizerControl::ICornerResizerControl(const IRECT& panel, float size, const IColor& color,
                                             const IColor& mouseOverColor, const IColor& dragColor,
                                             EUIResizerMode mode, bool layoutOnResize)
  : IControl(IRECT())
  , mSize(size)
  , mColor(color)
  , mMouseOverColor(mouseOverColor)
  , mDragColor(dragColor)
  , mMode(mode)
  , mLayoutOnResize(layoutOnResize)
{
  PlaceInPanel(panel);
}

void ICornerResizerControl::PlaceInPanel(const IRECT& panel)
{
  // The square of mSize points in the corner, one point inside each of its edges.
  mRECT = IRECT(panel.R - mSize + 1.0f, panel.B - mSize + 1.0f, panel.R - 1.0f, panel.B - 1.0f);
}

const IColor& ICornerResizerControl::CurrentColor() const
{
  if (mDragging)
    return mDragColor;
  return mMouseIsOver ? mMouseOverColor : mColor;
}

void ICornerResizerControl::Draw(IGraphics& g)
{
  // A triangle filling the corner, drawn as one-point rows.
  const IColor& color = CurrentColor();
  const int rows = static_cast<int>(mRECT.H());
  for (int row = 0; row < rows; ++row)
  {
    const float top = mRECT.T + static_cast<float>(row);
    // Row widths grow from W/rows at the top to the full width at the bottom, all aligned to the
    // right edge, so the triangle's right angle sits in the bottom-right corner.
    const float width = static_cast<float>(row + 1) * mRECT.W() / static_cast<float>(rows);
    g.FillRect(color, IRECT(mRECT.R - width, top, mRECT.R, top + 1.0f));
  }
}

void ICornerResizerControl::BeginDrag(float xPx, float yPx, float scale)
{
  mDragging = true;
  // The start position is held to at least 1 pixel so the ratios in Drag stay finite.
  mStartX = std::max(xPx, 1.0f);
  mStartY = std::max(yPx, 1.0f);
  mStartScale = scale;
  SetDirty();
}

void ICornerResizerControl::Drag(float xPx, float yPx)
{
  if (!mDragging || !GetUI())
    return;
  // The smaller ratio keeps the aspect. A drag started at (400, 300) with scale 1 and now at (600,
  // 330) gives min(1.5, 1.1) = 1.1. The graphics then clamps that to its scale limits.
  const float ratio = std::min(xPx / mStartX, yPx / mStartY);
  IGraphics& g = *GetUI();
  g.Resize(g.Width(), g.Height(), mStartScale * ratio);
}

void ICornerResizerControl::EndDrag()
{
  mDragging = false;
  SetDirty();
}

} // namespace igraphics
} // namespace iplug
