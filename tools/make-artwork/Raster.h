#pragma once

#include <memory>
#include <string>
#include <vector>

#include "FontFace.h"

/** A small software rasteriser for the artwork: shapes are described by signed distances in pixels and
 *  anti-aliased by coverage; pixels are premultiplied RGBA floats in 0..1, composited source-over. */
namespace artwork
{

struct Color
{
  float mR = 0.0f;
  float mG = 0.0f;
  float mB = 0.0f;
  float mA = 1.0f;
};

/** 0xRRGGBB with an alpha in 0..1. */
Color Hex(unsigned rgb, float alpha = 1.0f);
Color Mix(const Color& a, const Color& b, float t);

class Image
{
public:
  Image(int width, int height);

  int Width() const { return mWidth; }
  int Height() const { return mHeight; }

  /** Composites colour c over pixel (x, y), weighted by coverage in 0..1. */
  void Blend(int x, int y, const Color& c, float coverage);
  /** Copies src into this image with its top-left corner at (x, y). */
  void Paste(const Image& src, int x, int y);
  /** Straight (not premultiplied) RGBA8, row by row. */
  std::vector<unsigned char> ToRgba8() const;

private:
  int mWidth;
  int mHeight;
  std::vector<float> mPixels;
};

/** Coverage of a pixel whose centre lies at signed distance d (negative inside) from a shape's edge. */
float Coverage(float d);
/** 0 at or below e0, 1 at or above e1, smooth between. */
float SmoothStep(float e0, float e1, float x);

float CircleDistance(float x, float y, float cx, float cy, float r);
float RoundedRectDistance(float x, float y, float l, float t, float r, float b, float radius);
/** Distance to a segment of half-width halfWidth with round ends. */
float CapsuleDistance(float x, float y, float x0, float y0, float x1, float y1, float halfWidth);
/** Distance to an arc of radius r and half-width halfWidth with round ends; angles in radians from
 *  12 o'clock, clockwise, from a0 to a1 (a0 <= a1, the span below a full turn). */
float ArcDistance(float x, float y, float cx, float cy, float r, float halfWidth, float a0, float a1);
/** The angle of (dx, dy) from 12 o'clock, clockwise, in -pi..pi (y grows downward). */
float AngleOf(float dx, float dy);

/** Calls shade(x, y) for every pixel centre in the box and blends what it returns. The shader sets the
 *  colour and returns the coverage. */
template <class Shader>
void Paint(Image& image, float l, float t, float r, float b, Shader shade)
{
  const int x0 = l < 0 ? 0 : static_cast<int>(l);
  const int y0 = t < 0 ? 0 : static_cast<int>(t);
  const int x1 = r > image.Width() ? image.Width() : static_cast<int>(r + 1.0f);
  const int y1 = b > image.Height() ? image.Height() : static_cast<int>(b + 1.0f);
  for (int y = y0; y < y1; ++y)
  {
    for (int x = x0; x < x1; ++x)
    {
      Color c;
      const float coverage = shade(x + 0.5f, y + 0.5f, c);
      if (coverage > 0.0f)
        image.Blend(x, y, c, coverage);
    }
  }
}

void FillCircle(Image& image, float cx, float cy, float r, const Color& c);

/** The artwork's typeface: text is drawn glyph by glyph over the image, each composited on its own. */
class Font
{
public:
  /** Reads a TrueType file; false if it cannot be read or parsed. */
  bool Load(const std::string& path);
  /** Advance width of text at an em size of sizePx, with extra spacing between characters. */
  float Measure(const std::string& text, float sizePx, float spacing = 0.0f) const;
  /** Draws text with its pen starting at x on the baseline y, with extra spacing after every character. */
  void Draw(Image& image, const std::string& text, float sizePx, float x, float baseline, const Color& c,
            float spacing = 0.0f) const;
  /** Draws text centred on cx, with the middle of its capital height at cy. */
  void DrawCentred(Image& image, const std::string& text, float sizePx, float cx, float cy, const Color& c,
                   float spacing = 0.0f) const;

private:
  std::unique_ptr<vornix::imaging::FontFace> mFace;
};

} // namespace artwork
