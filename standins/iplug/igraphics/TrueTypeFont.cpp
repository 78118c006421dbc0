#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#define STBTT_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>
#undef STB_TRUETYPE_IMPLEMENTATION
#pragma GCC diagnostic pop

#include "TrueTypeFont.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "ResourceSearch.h"

namespace iplug
{
namespace igraphics
{

struct TrueTypeFont::Impl
{
  std::vector<unsigned char> mBytes;
  stbtt_fontinfo mInfo{};

  float Scale(float sizePx) const { return stbtt_ScaleForMappingEmToPixels(&mInfo, sizePx); }
};

namespace
{

constexpr int kReplacementCharacter = 0xfffd;

// Decodes UTF-8; a malformed or truncated sequence gives one replacement character per byte.
std::vector<int> Codepoints(const std::string& text)
{
  std::vector<int> out;
  const auto* s = reinterpret_cast<const unsigned char*>(text.data());
  const size_t n = text.size();
  for (size_t i = 0; i < n;)
  {
    const unsigned char c = s[i];
    int length = 0;
    int cp = 0;
    if (c < 0x80)
    {
      length = 1;
      cp = c;
    }
    else if ((c & 0xe0) == 0xc0)
    {
      length = 2;
      cp = c & 0x1f;
    }
    else if ((c & 0xf0) == 0xe0)
    {
      length = 3;
      cp = c & 0x0f;
    }
    else if ((c & 0xf8) == 0xf0)
    {
      length = 4;
      cp = c & 0x07;
    }
    bool valid = length > 0 && i + static_cast<size_t>(length) <= n;
    for (int k = 1; valid && k < length; ++k)
    {
      if ((s[i + static_cast<size_t>(k)] & 0xc0) != 0x80)
        valid = false;
      else
        cp = (cp << 6) | (s[i + static_cast<size_t>(k)] & 0x3f);
    }
    if (!valid)
    {
      out.push_back(kReplacementCharacter);
      ++i;
      continue;
    }
    out.push_back(cp);
    i += static_cast<size_t>(length);
  }
  return out;
}

} // namespace

TrueTypeFont::TrueTypeFont(std::unique_ptr<Impl> impl)
  : mImpl(std::move(impl))
{
}

TrueTypeFont::~TrueTypeFont() = default;

std::unique_ptr<TrueTypeFont> TrueTypeFont::Create(std::vector<unsigned char> bytes)
{
  if (bytes.size() < 12 || bytes.size() > static_cast<size_t>(INT_MAX))
    return nullptr;
  auto impl = std::make_unique<Impl>();
  impl->mBytes = std::move(bytes);
  const int offset = stbtt_GetFontOffsetForIndex(impl->mBytes.data(), 0);
  if (offset < 0 || !stbtt_InitFont(&impl->mInfo, impl->mBytes.data(), offset))
    return nullptr;
  return std::unique_ptr<TrueTypeFont>(new TrueTypeFont(std::move(impl)));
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
  int ascent = 0;
  int descent = 0;
  int gap = 0;
  stbtt_GetFontVMetrics(&mImpl->mInfo, &ascent, &descent, &gap);
  return static_cast<float>(ascent) * mImpl->Scale(sizePx);
}

float TrueTypeFont::Descent(float sizePx) const
{
  int ascent = 0;
  int descent = 0;
  int gap = 0;
  stbtt_GetFontVMetrics(&mImpl->mInfo, &ascent, &descent, &gap);
  return static_cast<float>(descent) * mImpl->Scale(sizePx);
}

float TrueTypeFont::MeasureText(const std::string& text, float sizePx) const
{
  const std::vector<int> cps = Codepoints(text);
  const float scale = mImpl->Scale(sizePx);
  float width = 0.0f;
  for (size_t i = 0; i < cps.size(); ++i)
  {
    int advance = 0;
    int bearing = 0;
    stbtt_GetCodepointHMetrics(&mImpl->mInfo, cps[i], &advance, &bearing);
    width += static_cast<float>(advance) * scale;
    if (i + 1 < cps.size())
      width += static_cast<float>(stbtt_GetCodepointKernAdvance(&mImpl->mInfo, cps[i], cps[i + 1])) * scale;
  }
  return width;
}

void TrueTypeFont::Rasterize(const std::string& text, float sizePx, float penX, float baseline,
                             TextCoverage& out) const
{
  out = TextCoverage();
  const std::vector<int> cps = Codepoints(text);
  if (cps.empty() || !(sizePx > 0.0f))
    return;
  const stbtt_fontinfo* info = &mImpl->mInfo;
  const float scale = mImpl->Scale(sizePx);
  const float baseFloor = std::floor(baseline);
  const float shiftY = baseline - baseFloor;

  // Each glyph's box in pixels, placed at its pen position with the sub-pixel remainder.
  struct Glyph
  {
    int mCodepoint;
    float mShiftX;
    int mX0, mY0, mX1, mY1;
  };
  std::vector<Glyph> glyphs;
  glyphs.reserve(cps.size());
  float pen = penX;
  int left = INT_MAX;
  int top = INT_MAX;
  int right = INT_MIN;
  int bottom = INT_MIN;
  for (size_t i = 0; i < cps.size(); ++i)
  {
    const float penFloor = std::floor(pen);
    Glyph g{cps[i], pen - penFloor, 0, 0, 0, 0};
    stbtt_GetCodepointBitmapBoxSubpixel(info, g.mCodepoint, scale, scale, g.mShiftX, shiftY, &g.mX0, &g.mY0,
                                        &g.mX1, &g.mY1);
    g.mX0 += static_cast<int>(penFloor);
    g.mX1 += static_cast<int>(penFloor);
    g.mY0 += static_cast<int>(baseFloor);
    g.mY1 += static_cast<int>(baseFloor);
    if (g.mX1 > g.mX0 && g.mY1 > g.mY0)
    {
      left = std::min(left, g.mX0);
      top = std::min(top, g.mY0);
      right = std::max(right, g.mX1);
      bottom = std::max(bottom, g.mY1);
      glyphs.push_back(g);
    }
    int advance = 0;
    int bearing = 0;
    stbtt_GetCodepointHMetrics(info, cps[i], &advance, &bearing);
    pen += static_cast<float>(advance) * scale;
    if (i + 1 < cps.size())
      pen += static_cast<float>(stbtt_GetCodepointKernAdvance(info, cps[i], cps[i + 1])) * scale;
  }
  if (glyphs.empty())
    return;

  out.mLeft = left;
  out.mTop = top;
  out.mWidth = right - left;
  out.mHeight = bottom - top;
  out.mAlpha.assign(static_cast<size_t>(out.mWidth) * static_cast<size_t>(out.mHeight), 0);
  std::vector<unsigned char> glyphPixels;
  for (const Glyph& g : glyphs)
  {
    const int w = g.mX1 - g.mX0;
    const int h = g.mY1 - g.mY0;
    glyphPixels.assign(static_cast<size_t>(w) * static_cast<size_t>(h), 0);
    stbtt_MakeCodepointBitmapSubpixel(info, glyphPixels.data(), w, h, w, scale, scale, g.mShiftX, shiftY,
                                      g.mCodepoint);
    for (int y = 0; y < h; ++y)
    {
      unsigned char* row =
          &out.mAlpha[static_cast<size_t>(g.mY0 - top + y) * static_cast<size_t>(out.mWidth) +
                      static_cast<size_t>(g.mX0 - left)];
      const unsigned char* src = &glyphPixels[static_cast<size_t>(y) * static_cast<size_t>(w)];
      for (int x = 0; x < w; ++x)
        row[x] = static_cast<unsigned char>(std::min(255, row[x] + src[x]));
    }
  }
}

} // namespace igraphics
} // namespace iplug
