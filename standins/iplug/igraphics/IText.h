#pragma once

#include <string>

#include "IGraphicsStructs.h"

namespace iplug
{
namespace igraphics
{

/** A text style: size in points, colour and the id of a loaded font. */
struct IText
{
  float mSize = 14.0f;
  IColor mFGColor = COLOR_BLACK;
  std::string mFont = "Roboto-Regular";

  IText() = default;
  IText(float size, const IColor& color, const char* font = "Roboto-Regular")
    : mSize(size)
    , mFGColor(color)
    , mFont(font)
  {
  }
};

} // namespace igraphics
} // namespace iplug
