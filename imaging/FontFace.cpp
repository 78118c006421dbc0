/*
 * Wraps stb_truetype, compiled into this file with static linkage and its warnings muted, behind
 * Impl, which owns the font bytes that stbtt_fontinfo reads from. Create checks and parses the
 * bytes, and the metric calls scale font units by the em-to-pixel scale. Measure and Layout both
 * walk code points decoded from UTF-8 through Impl::Advances, so width and placement share
 * advances and kerning. Layout records each inked glyph's whole-pixel box and sub-pixel shifts,
 * which RenderGlyph hands back to stb_truetype to rasterise into a buffer of that box's size.
 */
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#define STBTT_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>
#undef STB_TRUETYPE_IMPLEMENTATION
#pragma GCC diagnostic pop

#include "FontFace.h"

#include <climits>
#include <cmath>

#include "Utf8.h"

namespace vornix::imaging
{

struct FontFace::Impl
{
  // Kept here because mInfo points into these bytes; they must stay unmoved and alive while mInfo
  // is used.
  std::vector<unsigned char> mBytes;
  stbtt_fontinfo mInfo{};

  // Maps the em square to sizePx: a 2048-unit em at 16 px gives 16 / 2048 = 0.0078125 pixels per
  // unit.
  float Scale(float sizePx) const { return stbtt_ScaleForMappingEmToPixels(&mInfo, sizePx); }

  struct VMetrics
  {
    int mAscent = 0;
    int mDescent = 0;
    int mLineGap = 0;
  };
  /** Ascent, descent and line gap in font units. */
  VMetrics VerticalMetrics() const
  {
    VMetrics m;
    stbtt_GetFontVMetrics(&mInfo, &m.mAscent, &m.mDescent, &m.mLineGap);
    return m;
  }

  /** Walks the code points, calling step(codepoint, advance, kerning, last) with the pen advance of each and
   *  the kerning towards the next one (0 after the last), both in pixels. */
  template <class Step>
  void Advances(const std::vector<int>& cps, float scale, Step step) const
  {
    for (size_t i = 0; i < cps.size(); ++i)
    {
      int advance = 0;
      int bearing = 0;
      stbtt_GetCodepointHMetrics(&mInfo, cps[i], &advance, &bearing);
      const bool last = i + 1 == cps.size();
      const float kerning =
          last ? 0.0f : static_cast<float>(stbtt_GetCodepointKernAdvance(&mInfo, cps[i], cps[i + 1])) * scale;
      step(cps[i], static_cast<float>(advance) * scale, kerning, last);
    }
  }
};

FontFace::FontFace(std::unique_ptr<Impl> impl)
  : mImpl(std::move(impl))
{
}

FontFace::~FontFace() = default;

std::unique_ptr<FontFace> FontFace::Create(std::vector<unsigned char> bytes)
{
  // Fewer than 12 bytes cannot hold a font's offset table, and stb_truetype works with int
  // offsets, so larger inputs are refused.
  if (bytes.size() < 12 || bytes.size() > static_cast<size_t>(INT_MAX))
    return nullptr;
  auto impl = std::make_unique<Impl>();
  // Moved in before parsing so mInfo refers to the bytes the Impl keeps.
  impl->mBytes = std::move(bytes);
  // Index 0 is the first font: its offset inside a collection, 0 for a single font, negative when
  // the bytes are not recognised.
  const int offset = stbtt_GetFontOffsetForIndex(impl->mBytes.data(), 0);
  if (offset < 0 || !stbtt_InitFont(&impl->mInfo, impl->mBytes.data(), offset))
    return nullptr;
  return std::unique_ptr<FontFace>(new FontFace(std::move(impl)));
}

float FontFace::Ascent(float sizePx) const
{
  return static_cast<float>(mImpl->VerticalMetrics().mAscent) * mImpl->Scale(sizePx);
}

float FontFace::Descent(float sizePx) const
{
  return static_cast<float>(mImpl->VerticalMetrics().mDescent) * mImpl->Scale(sizePx);
}

float FontFace::CapHeight(float sizePx) const
{
  int x0 = 0;
  int y0 = 0;
  int x1 = 0;
  int y1 = 0;
  // The top of the H outline's box serves as the cap height; y1 is the top because font units grow
  // upward.
  stbtt_GetCodepointBox(&mImpl->mInfo, 'H', &x0, &y0, &x1, &y1);
  return static_cast<float>(y1) * mImpl->Scale(sizePx);
}

// Measure adds the spacing after the advance and Layout adds it to the advance; the two sums round apart by
// a hair, and the pictures drawn with them are kept to the bit.
float FontFace::Measure(const std::string& text, float sizePx, float spacing) const
{
  float width = 0.0f;
  mImpl->Advances(DecodeUtf8(text), mImpl->Scale(sizePx),
                  [&](int, float advance, float kerning, bool last)
                  {
                    // With advances 10 and 11, kerning -1 and spacing 2, "AB" measures 10 + 2 - 1
                    // + 11 = 22, as the last character adds only its advance.
                    width += advance;
                    if (!last)
                    {
                      width += spacing;
                      width += kerning;
                    }
                  });
  return width;
}

std::vector<PlacedGlyph> FontFace::Layout(const std::string& text, float sizePx, float penX, float baseline,
                                          float spacing) const
{
  std::vector<PlacedGlyph> glyphs;
  // Written this way so a NaN size also yields nothing.
  if (!(sizePx > 0.0f))
    return glyphs;
  const float scale = mImpl->Scale(sizePx);
  // The baseline splits into a whole row and a fraction: 12.25 gives row 12 and a y shift of 0.25
  // for stb_truetype.
  const float baseFloor = std::floor(baseline);
  const float shiftY = baseline - baseFloor;
  float pen = penX;
  mImpl->Advances(DecodeUtf8(text), scale,
                  [&](int cp, float advance, float kerning, bool last)
                  {
                    const float penFloor = std::floor(pen);
                    PlacedGlyph g;
                    g.mCodepoint = cp;
                    g.mScale = scale;
                    // A pen at 30.6 draws from pixel 30 with an x shift of 0.6.
                    g.mShiftX = pen - penFloor;
                    g.mShiftY = shiftY;
                    // The box comes back relative to the pixel origin, y downward; adding the
                    // floored pen and baseline moves it into line coordinates.
                    stbtt_GetCodepointBitmapBoxSubpixel(&mImpl->mInfo, cp, scale, scale, g.mShiftX, shiftY,
                                                        &g.mLeft, &g.mTop, &g.mRight, &g.mBottom);
                    g.mLeft += static_cast<int>(penFloor);
                    g.mRight += static_cast<int>(penFloor);
                    g.mTop += static_cast<int>(baseFloor);
                    g.mBottom += static_cast<int>(baseFloor);
                    // Glyphs with an empty box, such as a space, still advance the pen but are not
                    // listed.
                    if (g.Width() > 0 && g.Height() > 0)
                      glyphs.push_back(g);
                    // Unlike Measure, spacing is added after every glyph, the last included.
                    pen += advance + spacing;
                    if (!last)
                      pen += kerning;
                  });
  return glyphs;
}

void FontFace::RenderGlyph(const PlacedGlyph& glyph, std::vector<unsigned char>& coverage) const
{
  const int w = glyph.Width();
  const int h = glyph.Height();
  if (w <= 0 || h <= 0)
  {
    coverage.clear();
    return;
  }
  // Zeroed and sized to the box with a row stride of w, so row r starts at r * w.
  coverage.assign(static_cast<size_t>(w) * static_cast<size_t>(h), 0);
  // The same scale and shifts the box was computed with, so the bitmap fills exactly that box.
  stbtt_MakeCodepointBitmapSubpixel(&mImpl->mInfo, coverage.data(), w, h, w, glyph.mScale, glyph.mScale,
                                    glyph.mShiftX, glyph.mShiftY, glyph.mCodepoint);
}

} // namespace vornix::imaging
