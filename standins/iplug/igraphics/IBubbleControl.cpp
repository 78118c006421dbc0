/*
 * Draws the value bubble. Show stores the text and anchor and marks the control dirty, and Hide
 * only marks it dirty when it was shown. Draw rebuilds the box from the measured text on every
 * pass, so the control's bounds mean something only after a draw.
 */
#include "IBubbleControl.h"

#include "IGraphics.h"

namespace iplug
{
namespace igraphics
{

namespace
{
constexpr float kPadding = 4.0f;
const IColor kBubbleFill(235, 255, 255, 255);
const IColor kBubbleFrame(255, 40, 40, 40);
} // namespace

IBubbleControl::IBubbleControl(const IText& text)
  : IControl(IRECT())
  , mTextStyle(text)
{
}

void IBubbleControl::Show(const std::string& text, float x, float y)
{
  mText = text;
  mX = x;
  mY = y;
  mShown = true;
  SetDirty();
}

void IBubbleControl::Hide()
{
  if (mShown)
    SetDirty();
  mShown = false;
}

void IBubbleControl::Draw(IGraphics& g)
{
  if (!mShown)
    return;
  const float textWidth = g.MeasureText(mTextStyle, mText);
  const float width = textWidth + 2.0f * kPadding;
  const float height = mTextStyle.mSize + 2.0f * kPadding;
  float left = mX - 0.5f * width;
  // The box sits 2 points above the anchor. It is pushed left if it passes the panel's right edge,
  // then clamped to 0 on the left and top. A box wider than the panel therefore starts at 0 and
  // overhangs on the right.
  float top = mY - height - 2.0f;
  const float panelW = static_cast<float>(g.Width());
  left = left + width > panelW ? panelW - width : left;
  left = left < 0.0f ? 0.0f : left;
  top = top < 0.0f ? 0.0f : top;
  mRECT = IRECT(left, top, left + width, top + height);
  g.FillRect(kBubbleFrame, mRECT);
  g.FillRect(kBubbleFill, IRECT(mRECT.L + 1.0f, mRECT.T + 1.0f, mRECT.R - 1.0f, mRECT.B - 1.0f));
  g.DrawText(mTextStyle, mText, mRECT);
}

} // namespace igraphics
} // namespace iplug
