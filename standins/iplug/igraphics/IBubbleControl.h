#pragma once

#include <string>

#include "IControl.h"
#include "IText.h"

namespace iplug
{
namespace igraphics
{

/** A floating text box that the bubble action shows above a point; hidden until then. */
class IBubbleControl : public IControl
{
public:
  explicit IBubbleControl(const IText& text = IText());

  void Draw(IGraphics& g) override;

  /** Shows text in a box whose bottom edge is centred on (x, y), kept inside the panel. */
  void Show(const std::string& text, float x, float y);
  void Hide();

  bool IsShown() const { return mShown; }
  const std::string& GetText() const { return mText; }
  float GetX() const { return mX; }
  float GetY() const { return mY; }
  const IText& GetTextStyle() const { return mTextStyle; }

private:
  IText mTextStyle;
  std::string mText;
  bool mShown = false;
  float mX = 0.0f;
  float mY = 0.0f;
};

} // namespace igraphics
} // namespace iplug
