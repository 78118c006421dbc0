#pragma once

#include <string>
#include <vector>

#include "APIBitmap.h"
#include "IGraphicsStructs.h"
#include "TrueTypeFont.h"

namespace iplug
{
namespace igraphics
{

/** The software frame buffer the editor is drawn into: width × height pixels of straight (not
 *  premultiplied) RGBA8, row by row from the top. Drawing takes positions in points; at draw scale s the
 *  point (x, y) is the pixel position (x·s, y·s). Everything is composited source-over. */
class Canvas
{
public:
  Canvas(int widthPx, int heightPx, float drawScale = 1.0f);

  /** New size and scale; the contents become transparent black. A scale that is not positive counts as 1. */
  void Resize(int widthPx, int heightPx, float drawScale);

  int Width() const { return mWidth; }
  int Height() const { return mHeight; }
  float GetDrawScale() const { return mScale; }
  const unsigned char* GetPixels() const { return mPixels.data(); }
  /** The pixel at (x, y), or transparent black outside the canvas. */
  IColor GetPixel(int x, int y) const;

  /** Sets every pixel to color, without blending. */
  void Clear(const IColor& color = COLOR_TRANSPARENT);
  /** Fills rect; pixels that the rectangle's edges cut are covered in proportion. */
  void FillRect(const IColor& color, const IRECT& rect);
  /** Draws frame frameIndex (0 = the top one) of a strip of nFrames frames stacked vertically, with its
   * top-left corner at dest's, at its own size in points (pixels / the bitmap's scale), clipped to dest. The
   * picture is filtered bilinearly within the frame (with more taps for reductions beyond 2:1). */
  void DrawBitmapFrame(const APIBitmap& bitmap, int frameIndex, int nFrames, const IRECT& dest);
  /** Draws one line of text at sizePt (the em size in points), vertically centred in rect and either
   *  horizontally centred or starting at its left edge, clipped to rect. */
  void DrawText(const TrueTypeFont& font, const std::string& text, float sizePt, const IColor& color,
                const IRECT& rect, bool centred);

private:
  /** Composites a premultiplied colour (channels 0..255, alpha 0..1) over the pixel at (x, y). */
  void Blend(int x, int y, float r, float g, float b, float a);
  /** The range of pixel columns (or rows) whose centres lie in [from, to) points, clipped to count. */
  void PixelSpan(float from, float to, int count, int& first, int& end) const;

  int mWidth = 0;
  int mHeight = 0;
  float mScale = 1.0f;
  std::vector<unsigned char> mPixels;
  TextCoverage mTextCoverage;
};

/** Writes the canvas as an RGBA PNG; false if the file cannot be written. */
bool WritePng(const Canvas& canvas, const std::string& path);

} // namespace igraphics
} // namespace iplug
