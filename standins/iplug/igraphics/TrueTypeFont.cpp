/*
 * Wraps a parsed font face to measure text and render it into one coverage bitmap. Load fetches
 * the bytes with the unscaled resource search and then parses them through Create, so a missing or
 * unparsable font yields nullptr instead of an object. Rasterize lays the text out into placed
 * glyphs, sizes the output to their union and adds each glyph's rendered coverage into it.
 */
#include "TrueTypeFont.h"

#include <algorithm>
#include <climits>

#include "ResourceSearch.h"

namespace iplug
{
namespace igraphics
{

TrueTypeFont::TrueTypeFont(std::unique_ptr<vornix::imaging::FontFace> face)
  : mFace(std::move(face))
{
}

TrueTypeFont::~TrueTypeFont() = default;

std::unique_ptr<TrueTypeFont> TrueTypeFont::Create(std::vector<unsigned char> bytes)
{
  std::unique_ptr<vornix::imaging::FontFace> face = vornix::imaging::FontFace::Create(std::move(bytes));
  if (!face)
    return nullptr;
  return std::unique_ptr<TrueTypeFont>(new TrueTypeFont(std::move(face)));
}

std::unique_ptr<TrueTypeFont> TrueTypeFont::Load(HMODULE module, const std::string& fileName)
{
  ResourceData found;
  if (!LocateResource(module, fileName, 1.0f, false, found))
    return nullptr;
  return Create(std::move(found.mBytes));
}

float TrueTypeFont::Ascent(float sizePx) const
{
  return mFace->Ascent(sizePx);
}

float TrueTypeFont::Descent(float sizePx) const
{
  return mFace->Descent(sizePx);
}

float TrueTypeFont::MeasureText(const std::string& text, float sizePx) const
{
  return mFace->Measure(text, sizePx);
}

void TrueTypeFont::Rasterize(const std::string& text, float sizePx, float penX, float baseline,
                             TextCoverage& out) const
{
  // Reset first, so text that lays out no glyphs leaves a zero-sized coverage with no pixels.
  out = TextCoverage();
  const std::vector<vornix::imaging::PlacedGlyph> glyphs = mFace->Layout(text, sizePx, penX, baseline);
  if (glyphs.empty())
    return;

  // Union of the glyph boxes. For example, [2,10)x[0,12) and [9,15)x[3,14) give left 2, top 0,
  // width 13 and height 14.
  int left = INT_MAX;
  int top = INT_MAX;
  int right = INT_MIN;
  int bottom = INT_MIN;
  for (const vornix::imaging::PlacedGlyph& g : glyphs)
  {
    left = std::min(left, g.mLeft);
    top = std::min(top, g.mTop);
    right = std::max(right, g.mRight);
    bottom = std::max(bottom, g.mBottom);
  }
  out.mLeft = left;
  out.mTop = top;
  out.mWidth = right - left;
  out.mHeight = bottom - top;
  out.mAlpha.assign(static_cast<size_t>(out.mWidth) * static_cast<size_t>(out.mHeight), 0);

  // Overlapping glyphs add their coverage.
  std::vector<unsigned char> glyphPixels;
  for (const vornix::imaging::PlacedGlyph& g : glyphs)
  {
    mFace->RenderGlyph(g, glyphPixels);
    const int w = g.Width();
    for (int y = 0; y < g.Height(); ++y)
    {
      // Each glyph row is written at its offset from the union's corner, so the glyphs keep their
      // relative placement.
      unsigned char* row =
          &out.mAlpha[static_cast<size_t>(g.mTop - top + y) * static_cast<size_t>(out.mWidth) +
                      static_cast<size_t>(g.mLeft - left)];
      const unsigned char* src = &glyphPixels[static_cast<size_t>(y) * static_cast<size_t>(w)];
      for (int x = 0; x < w; ++x)
        row[x] = static_cast<unsigned char>(std::min(255, row[x] + src[x]));
    }
  }
}

} // namespace igraphics
} // namespace iplug
