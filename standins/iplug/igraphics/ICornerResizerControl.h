#pragma once

#include "IControl.h"

namespace iplug
{
namespace igraphics
{

enum class EUIResizerMode
{
  Scale = 0, // a drag changes the draw scale; the panel's size in points stays
  Size = 1
};

/** The handle in the panel's bottom-right corner that rescales the editor. In scale mode a drag sets the draw
 *  scale from the pointer's position relative to where the drag began (the smaller of the two ratios),
 *  within the graphics' scale limits. */
class ICornerResizerControl : public IControl
{
public:
  ICornerResizerControl(const IRECT& panel, float size, const IColor& color, const IColor& mouseOverColor,
                        const IColor& dragColor, EUIResizerMode mode, bool layoutOnResize);

  void Draw(IGraphics& g) override;
  /** Pointer positions in window pixels, since the drag changes what a point is. */
  void BeginDrag(float xPx, float yPx, float scale);
  void Drag(float xPx, float yPx);
  void EndDrag();
  bool IsDragging() const { return mDragging; }

  /** The colour the handle is drawn with now. */
  const IColor& CurrentColor() const;
  EUIResizerMode GetMode() const { return mMode; }
  bool GetLayoutOnResize() const { return mLayoutOnResize; }
  float GetSize() const { return mSize; }

  /** Places the handle in the corner of a panel of the given size. */
  void PlaceInPanel(const IRECT& panel);

private:
  float mSize;
  IColor mColor;
  IColor mMouseOverColor;
  IColor mDragColor;
  EUIResizerMode mMode;
  bool mLayoutOnResize;
  bool mDragging = false;
  float mStartX = 0.0f;
  float mStartY = 0.0f;
  float mStartScale = 1.0f;
};

} // namespace igraphics
} // namespace iplug
