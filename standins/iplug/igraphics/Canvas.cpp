/*
 * Implements the software canvas. Each drawing call converts point positions to pixels through the
 * draw scale, clips to the canvas, and composites through Blend, which takes a premultiplied
 * source while the buffer stays straight RGBA. FillRect weights edge pixels by the area they
 * cover, and DrawBitmapFrame samples one frame of a vertical strip bilinearly, with extra taps for
 * strong reductions. DrawText rasterises into a coverage mask reused between calls, then blends
 * that mask as alpha.
 */
#include "Canvas.h"

#include <algorithm>
#include <cmath>

namespace iplug
{
namespace igraphics
{

namespace
{

unsigned char ToByte(float v)
{
  // Adding 0.5 before truncation rounds to nearest: 127.6 becomes 128.
  return static_cast<unsigned char>(std::clamp(v, 0.0f, 255.0f) + 0.5f);
}

float Channel(int v)
{
  return static_cast<float>(std::clamp(v, 0, 255));
}

// The length of [a0, a1) that lies in [b0, b1).
float Overlap(float a0, float a1, float b0, float b1)
{
  // [2, 3) against [2.5, 4) overlaps by 0.5; disjoint spans give 0, never a negative value.
  return std::max(0.0f, std::min(a1, b1) - std::max(a0, b0));
}

} // namespace

Canvas::Canvas(int widthPx, int heightPx, float drawScale)
{
  Resize(widthPx, heightPx, drawScale);
}

void Canvas::Resize(int widthPx, int heightPx, float drawScale)
{
  mWidth = std::max(widthPx, 0);
  mHeight = std::max(heightPx, 0);
  // NaN, infinities and non-positive scales all fall back to 1.
  mScale = drawScale > 0.0f && std::isfinite(drawScale) ? drawScale : 1.0f;
  mPixels.assign(static_cast<size_t>(mWidth) * static_cast<size_t>(mHeight) * 4, 0);
}

IColor Canvas::GetPixel(int x, int y) const
{
  if (x < 0 || y < 0 || x >= mWidth || y >= mHeight)
    return COLOR_TRANSPARENT;
  const unsigned char* p = &mPixels[(static_cast<size_t>(y) * static_cast<size_t>(mWidth) + x) * 4];
  // The buffer stores R, G, B, A, while IColor takes alpha first.
  return IColor(p[3], p[0], p[1], p[2]);
}

void Canvas::Clear(const IColor& color)
{
  // The colour is converted once, then copied into every pixel.
  const unsigned char rgba[4] = {ToByte(Channel(color.R)), ToByte(Channel(color.G)), ToByte(Channel(color.B)),
                                 ToByte(Channel(color.A))};
  for (size_t i = 0; i < mPixels.size(); i += 4)
    std::copy(rgba, rgba + 4, &mPixels[i]);
}

void Canvas::Blend(int x, int y, float r, float g, float b, float a)
{
  // There is no bounds check here, so every caller clips x and y to the canvas first.
  unsigned char* p = &mPixels[(static_cast<size_t>(y) * static_cast<size_t>(mWidth) + x) * 4];
  // This is straight-alpha source-over: the destination keeps its alpha times (1 − a). A
  // half-alpha red (r 127.5, a 0.5) over opaque blue gives keep 0.5 and outA 1, so R is 127.5 and
  // B is 127.5.
  const float keep = (static_cast<float>(p[3]) / 255.0f) * (1.0f - a);
  const float outA = a + keep;
  // When both source and destination are transparent, the pixel is cleared instead of dividing by
  // zero.
  if (outA <= 0.0f)
  {
    p[0] = p[1] = p[2] = p[3] = 0;
    return;
  }
  p[0] = ToByte((r + static_cast<float>(p[0]) * keep) / outA);
  p[1] = ToByte((g + static_cast<float>(p[1]) * keep) / outA);
  p[2] = ToByte((b + static_cast<float>(p[2]) * keep) / outA);
  p[3] = ToByte(outA * 255.0f);
}

void Canvas::PixelSpan(float from, float to, int count, int& first, int& end) const
{
  // Pixel i is inside when its centre i + 0.5 lies in [from·s, to·s).
  const float lo = std::ceil(from * mScale - 0.5f);
  const float hi = std::ceil(to * mScale - 0.5f);
  // At scale 2, a from of 1.2 gives ceil(1.9) = 2: pixel 2's centre 2.5 lies at or past 2.4, while
  // pixel 1's centre 1.5 does not.
  first = static_cast<int>(std::clamp(lo, 0.0f, static_cast<float>(count)));
  end = static_cast<int>(std::clamp(hi, 0.0f, static_cast<float>(count)));
}

void Canvas::FillRect(const IColor& color, const IRECT& rect)
{
  if (rect.Empty() || color.A <= 0)
    return;
  const float l = rect.L * mScale;
  const float t = rect.T * mScale;
  const float r = rect.R * mScale;
  const float b = rect.B * mScale;
  // Floor and ceil take in every pixel the rectangle touches at all; partly covered ones are
  // weighted below.
  const int x0 = static_cast<int>(std::clamp(std::floor(l), 0.0f, static_cast<float>(mWidth)));
  const int x1 = static_cast<int>(std::clamp(std::ceil(r), 0.0f, static_cast<float>(mWidth)));
  const int y0 = static_cast<int>(std::clamp(std::floor(t), 0.0f, static_cast<float>(mHeight)));
  const int y1 = static_cast<int>(std::clamp(std::ceil(b), 0.0f, static_cast<float>(mHeight)));
  const float alpha = Channel(color.A) / 255.0f;
  for (int y = y0; y < y1; ++y)
  {
    const float coverY = Overlap(static_cast<float>(y), static_cast<float>(y + 1), t, b);
    for (int x = x0; x < x1; ++x)
    {
      // Coverage is the product of the row and column overlaps: a left edge at 0.5 at scale 1
      // gives pixel 0 half the alpha.
      const float a = alpha * coverY * Overlap(static_cast<float>(x), static_cast<float>(x + 1), l, r);
      if (a > 0.0f)
        Blend(x, y, Channel(color.R) * a, Channel(color.G) * a, Channel(color.B) * a, a);
    }
  }
}

void Canvas::DrawBitmapFrame(const APIBitmap& bitmap, int frameIndex, int nFrames, const IRECT& dest)
{
  nFrames = std::max(nFrames, 1);
  const int frameW = bitmap.GetWidth();
  // Integer division drops leftover rows: a height of 100 in 3 frames gives frames of 33 rows, and
  // row 99 is never drawn.
  const int frameH = bitmap.GetHeight() / nFrames;
  if (frameW <= 0 || frameH <= 0 || dest.Empty())
    return;
  frameIndex = std::clamp(frameIndex, 0, nFrames - 1);
  const float bitmapScale = static_cast<float>(std::max(bitmap.GetScale(), 1));
  const int frameTop = frameIndex * frameH;

  // The frame covers its own size in points from dest's top-left corner; dest clips it.
  const float right = std::min(dest.R, dest.L + static_cast<float>(frameW) / bitmapScale);
  // Both edges are in points: the frame's pixel size divided by the bitmap's scale, cut at dest's
  // right and bottom.
  const float bottom = std::min(dest.B, dest.T + static_cast<float>(frameH) / bitmapScale);
  int x0 = 0;
  int x1 = 0;
  int y0 = 0;
  int y1 = 0;
  PixelSpan(dest.L, right, mWidth, x0, x1);
  PixelSpan(dest.T, bottom, mHeight, y0, y1);

  // Bilinear taps, clamped to the frame's edges so that neighbouring frames never bleed in, filtered on
  // premultiplied values so that transparent neighbours do not darken edges. A reduction beyond 2:1 takes
  // n × n taps spread over the canvas pixel, so each covers at most two source pixels per axis.
  const int taps = std::max(1, static_cast<int>(std::ceil(bitmapScale / mScale * 0.5f - 1e-4f)));
  const float tapWeight = 1.0f / static_cast<float>(taps * taps);
  auto sample = [&](float px, float py, float rgba[4])
  {
    // Converts the canvas position to points relative to dest, then to source pixels, then
    // subtracts 0.5 for pixel centres. At both scales 1 with dest.L 0, x 3 samples at 3.5, so u is
    // 3.0, exactly source column 3.
    const float u =
        std::clamp((px / mScale - dest.L) * bitmapScale - 0.5f, 0.0f, static_cast<float>(frameW - 1));
    const float v =
        std::clamp((py / mScale - dest.T) * bitmapScale - 0.5f, 0.0f, static_cast<float>(frameH - 1));
    const int sx0 = static_cast<int>(u);
    const int sy0 = static_cast<int>(v);
    const int sx1 = std::min(sx0 + 1, frameW - 1);
    const int sy1 = std::min(sy0 + 1, frameH - 1);
    const float fx = u - static_cast<float>(sx0);
    const float fy = v - static_cast<float>(sy0);
    const unsigned char* p[4] = {bitmap.PixelAt(sx0, frameTop + sy0), bitmap.PixelAt(sx1, frameTop + sy0),
                                 bitmap.PixelAt(sx0, frameTop + sy1), bitmap.PixelAt(sx1, frameTop + sy1)};
    const float w[4] = {(1.0f - fx) * (1.0f - fy), fx * (1.0f - fy), (1.0f - fx) * fy, fx * fy};
    for (int k = 0; k < 4; ++k)
    {
      // Weights carry the source alpha, so rgba accumulates premultiplied colour, which is the
      // form Blend takes.
      const float wa = w[k] * tapWeight * static_cast<float>(p[k][3]) / 255.0f;
      rgba[0] += static_cast<float>(p[k][0]) * wa;
      rgba[1] += static_cast<float>(p[k][1]) * wa;
      rgba[2] += static_cast<float>(p[k][2]) * wa;
      rgba[3] += wa;
    }
  };
  for (int y = y0; y < y1; ++y)
  {
    for (int x = x0; x < x1; ++x)
    {
      float rgba[4] = {0.0f, 0.0f, 0.0f, 0.0f};
      for (int j = 0; j < taps; ++j)
      {
        for (int i = 0; i < taps; ++i)
        {
          sample(static_cast<float>(x) + (static_cast<float>(i) + 0.5f) / static_cast<float>(taps),
                 static_cast<float>(y) + (static_cast<float>(j) + 0.5f) / static_cast<float>(taps), rgba);
        }
      }
      if (rgba[3] > 0.0f)
        Blend(x, y, rgba[0], rgba[1], rgba[2], std::min(rgba[3], 1.0f));
    }
  }
}

void Canvas::DrawText(const TrueTypeFont& font, const std::string& text, float sizePt, const IColor& color,
                      const IRECT& rect, bool centred)
{
  if (text.empty() || rect.Empty() || color.A <= 0 || !(sizePt > 0.0f))
    return;
  const float sizePx = sizePt * mScale;
  const float ascent = font.Ascent(sizePx);
  const float descent = font.Descent(sizePx);
  // The pen position is in pixels; centred text starts half its measured width left of the rect's
  // middle.
  const float penX = centred ? rect.MW() * mScale - font.MeasureText(text, sizePx) * 0.5f : rect.L * mScale;
  // The baseline is offset from the rect's vertical middle by half of ascent plus descent, as the
  // font returns them.
  const float baseline = rect.MH() * mScale + (ascent + descent) * 0.5f;
  // Rasterize fills the member mask, which is reused across calls and carries its own pixel origin
  // in mLeft and mTop.
  font.Rasterize(text, sizePx, penX, baseline, mTextCoverage);

  int x0 = 0;
  int x1 = 0;
  int y0 = 0;
  int y1 = 0;
  PixelSpan(rect.L, rect.R, mWidth, x0, x1);
  PixelSpan(rect.T, rect.B, mHeight, y0, y1);
  const TextCoverage& cover = mTextCoverage;
  // Clipping to both the rect's pixels and the mask's bounds keeps the row and column indexes
  // inside the mask.
  x0 = std::max(x0, cover.mLeft);
  y0 = std::max(y0, cover.mTop);
  x1 = std::min(x1, cover.mLeft + cover.mWidth);
  y1 = std::min(y1, cover.mTop + cover.mHeight);
  const float alpha = Channel(color.A) / 255.0f;
  for (int y = y0; y < y1; ++y)
  {
    const unsigned char* row =
        &cover.mAlpha[static_cast<size_t>(y - cover.mTop) * static_cast<size_t>(cover.mWidth)];
    for (int x = x0; x < x1; ++x)
    {
      const unsigned char c = row[x - cover.mLeft];
      // Pixels with zero coverage are left untouched.
      if (!c)
        continue;
      const float a = alpha * static_cast<float>(c) / 255.0f;
      Blend(x, y, Channel(color.R) * a, Channel(color.G) * a, Channel(color.B) * a, a);
    }
  }
}

} // namespace igraphics
} // namespace iplug
