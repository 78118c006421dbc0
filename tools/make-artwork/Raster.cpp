/*
 * Floating-point drawing helpers for the artwork tool: colours, an RGBA image kept premultiplied,
 * signed-distance functions for shapes and a font wrapper over vornix::imaging::FontFace. Each
 * distance function returns the distance in pixels from a shape's edge, negative inside. Coverage
 * turns that distance into an antialiasing weight and Image::Blend composites a colour by it.
 * ToRgba8 then un-premultiplies the result into 8-bit straight RGBA. Angles follow AngleOf:
 * radians from straight up, clockwise, with y growing downward.
 */
#include "Raster.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

namespace artwork
{

namespace
{
constexpr float kPi = 3.14159265358979f;
}

Color Hex(unsigned rgb, float alpha)
{
  // Example: Hex(0xf0a04b) gives red 240/255, green 160/255 and blue 75/255; alpha is passed in,
  // not taken from rgb.
  return {static_cast<float>((rgb >> 16) & 0xff) / 255.0f, static_cast<float>((rgb >> 8) & 0xff) / 255.0f,
          static_cast<float>(rgb & 0xff) / 255.0f, alpha};
}

Color Mix(const Color& a, const Color& b, float t)
{
  // t is not clamped, so values outside 0 to 1 extrapolate; alpha is interpolated too.
  return {a.mR + (b.mR - a.mR) * t, a.mG + (b.mG - a.mG) * t, a.mB + (b.mB - a.mB) * t,
          a.mA + (b.mA - a.mA) * t};
}

// Zero-filled, so a new image is fully transparent.
Image::Image(int width, int height)
  : mWidth(width)
  , mHeight(height)
  , mPixels(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 0.0f)
{
}

void Image::Blend(int x, int y, const Color& c, float coverage)
{
  // Pixels outside the image are skipped, so shapes may be painted partly off its edge.
  if (x < 0 || y < 0 || x >= mWidth || y >= mHeight)
    return;
  const float a = std::clamp(c.mA * coverage, 0.0f, 1.0f);
  float* p = &mPixels[(static_cast<size_t>(y) * static_cast<size_t>(mWidth) + static_cast<size_t>(x)) * 4];
  const float keep = 1.0f - a;
  // Source-over on premultiplied values, with colour stored times its alpha. Example: colour 0.8
  // at alpha 0.5 on a transparent pixel stores 0.4 with alpha 0.5.
  p[0] = c.mR * a + p[0] * keep;
  p[1] = c.mG * a + p[1] * keep;
  p[2] = c.mB * a + p[2] * keep;
  p[3] = a + p[3] * keep;
}

void Image::Paste(const Image& src, int x, int y)
{
  // Copies pixels as they are, replacing the destination rather than blending; rows and columns
  // that fall outside this image are skipped.
  for (int row = 0; row < src.mHeight; ++row)
  {
    if (y + row < 0 || y + row >= mHeight)
      continue;
    for (int col = 0; col < src.mWidth; ++col)
    {
      if (x + col < 0 || x + col >= mWidth)
        continue;
      const float* s = &src.mPixels[(static_cast<size_t>(row) * static_cast<size_t>(src.mWidth) + col) * 4];
      float* d = &mPixels[(static_cast<size_t>(y + row) * static_cast<size_t>(mWidth) +
                           static_cast<size_t>(x + col)) *
                          4];
      std::copy(s, s + 4, d);
    }
  }
}

std::vector<unsigned char> Image::ToRgba8() const
{
  std::vector<unsigned char> out(mPixels.size());
  auto quantise = [](float v)
  { return static_cast<unsigned char>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
  for (size_t i = 0; i < mPixels.size(); i += 4)
  {
    const float a = mPixels[i + 3];
    // A fully transparent pixel has no colour to recover, so it becomes all zero without a
    // division by zero.
    if (a <= 0.0f)
    {
      out[i] = out[i + 1] = out[i + 2] = out[i + 3] = 0;
      continue;
    }
    // Undoes the premultiplication: a stored 0.4 at alpha 0.5 becomes 0.8, quantised to 204.
    out[i] = quantise(mPixels[i] / a);
    out[i + 1] = quantise(mPixels[i + 1] / a);
    out[i + 2] = quantise(mPixels[i + 2] / a);
    out[i + 3] = quantise(a);
  }
  return out;
}

float Coverage(float d)
{
  // One pixel of antialiasing: d of -0.5 or less is fully covered, 0 on the edge gives 0.5, and
  // 0.5 or more gives 0.
  return std::clamp(0.5f - d, 0.0f, 1.0f);
}

float SmoothStep(float e0, float e1, float x)
{
  // With e0 above e1 the divisor is negative and the curve falls instead of rising.
  const float t = std::clamp((x - e0) / (e1 - e0), 0.0f, 1.0f);
  return t * t * (3.0f - 2.0f * t);
}

float CircleDistance(float x, float y, float cx, float cy, float r)
{
  return std::hypot(x - cx, y - cy) - r;
}

float RoundedRectDistance(float x, float y, float l, float t, float r, float b, float radius)
{
  const float cx = (l + r) * 0.5f;
  const float cy = (t + b) * 0.5f;
  // q is how far the point lies beyond the rectangle shrunk by radius on each side; the hypot term
  // measures outside it, and the min term gives the negative depth inside.
  const float qx = std::fabs(x - cx) - ((r - l) * 0.5f - radius);
  const float qy = std::fabs(y - cy) - ((b - t) * 0.5f - radius);
  const float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
  return outside + std::min(std::max(qx, qy), 0.0f) - radius;
}

float CapsuleDistance(float x, float y, float x0, float y0, float x1, float y1, float halfWidth)
{
  const float dx = x1 - x0;
  const float dy = y1 - y0;
  const float lengthSq = dx * dx + dy * dy;
  // Projects the point onto the segment and clamps the result to its ends, which gives round caps;
  // a zero-length segment becomes a circle around its start.
  float t = lengthSq > 0.0f ? ((x - x0) * dx + (y - y0) * dy) / lengthSq : 0.0f;
  t = std::clamp(t, 0.0f, 1.0f);
  return std::hypot(x - (x0 + t * dx), y - (y0 + t * dy)) - halfWidth;
}

float AngleOf(float dx, float dy)
{
  // Example: a point to the right (dx 1, dy 0) gives pi/2, and one straight up (dx 0, dy -1) gives
  // 0.
  return std::atan2(dx, -dy);
}

float ArcDistance(float x, float y, float cx, float cy, float r, float halfWidth, float a0, float a1)
{
  const float dx = x - cx;
  const float dy = y - cy;
  // Measure the point's angle from the arc's middle so that the branch cut lies opposite the arc.
  const float middle = (a0 + a1) * 0.5f;
  float a = AngleOf(dx, dy) - middle;
  // Example: the arc from 0.7 to 2pi - 0.7 has its middle at pi, so a point straight below, at
  // angle pi, gives 0 and lies inside the arc.
  while (a > kPi)
    a -= 2.0f * kPi;
  while (a < -kPi)
    a += 2.0f * kPi;
  const float half = (a1 - a0) * 0.5f;
  if (std::fabs(a) <= half)
    return std::fabs(std::hypot(dx, dy) - r) - halfWidth;
  // Outside the arc's span the distance is to the nearer end point, which rounds the ends.
  const float end = a > 0.0f ? a1 : a0;
  const float ex = cx + r * std::sin(end);
  const float ey = cy - r * std::cos(end);
  return std::hypot(x - ex, y - ey) - halfWidth;
}

void FillCircle(Image& image, float cx, float cy, float r, const Color& c)
{
  // The bounds reach a pixel past the radius, so the antialiased edge, covered until 0.5 outside
  // the circle, is painted.
  Paint(image, cx - r - 1.0f, cy - r - 1.0f, cx + r + 1.0f, cy + r + 1.0f,
        [&](float x, float y, Color& out)
        {
          out = c;
          return Coverage(CircleDistance(x, y, cx, cy, r));
        });
}

bool Font::Load(const std::string& path)
{
  std::ifstream in(path, std::ios::binary);
  if (!in)
    return false;
  // The whole file is read into memory; Load succeeds only when FontFace::Create gives a face.
  // Measure, Draw and DrawCentred use mFace without a check, so they need a successful Load first.
  mFace = vornix::imaging::FontFace::Create(
      std::vector<unsigned char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
  return mFace != nullptr;
}

float Font::Measure(const std::string& text, float sizePx, float spacing) const
{
  return mFace->Measure(text, sizePx, spacing);
}

void Font::Draw(Image& image, const std::string& text, float sizePx, float x, float baseline, const Color& c,
                float spacing) const
{
  std::vector<unsigned char> coverage;
  for (const vornix::imaging::PlacedGlyph& glyph : mFace->Layout(text, sizePx, x, baseline, spacing))
  {
    // The coverage buffer is reused for each glyph and read row by row, Width bytes per row.
    mFace->RenderGlyph(glyph, coverage);
    for (int row = 0; row < glyph.Height(); ++row)
    {
      for (int col = 0; col < glyph.Width(); ++col)
      {
        const unsigned char cover =
            coverage[static_cast<size_t>(row) * static_cast<size_t>(glyph.Width()) + col];
        // Zero coverage is skipped; the rest is blended with 0 to 255 mapped onto 0 to 1.
        if (cover)
          image.Blend(glyph.mLeft + col, glyph.mTop + row, c, cover / 255.0f);
      }
    }
  }
}

void Font::DrawCentred(Image& image, const std::string& text, float sizePx, float cx, float cy,
                       const Color& c, float spacing) const
{
  // Shifts left by half the measured width and puts the baseline half the cap height below cy,
  // which centres the capitals on cy: a cap height of 10 px at cy 100 puts the baseline at 105.
  Draw(image, text, sizePx, cx - Measure(text, sizePx, spacing) * 0.5f, cy + mFace->CapHeight(sizePx) * 0.5f,
       c, spacing);
}

} // namespace artwork
