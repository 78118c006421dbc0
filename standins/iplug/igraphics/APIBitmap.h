#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Win32Resources.h"

namespace iplug
{
namespace igraphics
{

/** A decoded picture: straight (not premultiplied) RGBA8 pixels, row by row from the top, and the scale it
 *  was drawn at (pixels per point), so that its size in points is its size in pixels divided by the scale,
 *  truncated. */
class APIBitmap
{
public:
  APIBitmap(std::vector<unsigned char> pixels, int width, int height, int scale);

  /** Decodes a PNG (or any format stb_image reads) to RGBA; nullptr if the data is not a picture. */
  static std::unique_ptr<APIBitmap> Decode(const unsigned char* data, size_t size, int scale);
  /** Finds fileName with the resource search for a screen of the given scale and decodes it. */
  static std::unique_ptr<APIBitmap> Load(HMODULE module, const std::string& fileName, float screenScale);

  int GetWidth() const { return mWidth; }
  int GetHeight() const { return mHeight; }
  int GetScale() const { return mScale; }
  const unsigned char* GetPixels() const { return mPixels.data(); }
  /** The pixel at (x, y) as R, G, B, A; the coordinates must lie inside the picture. */
  const unsigned char* PixelAt(int x, int y) const
  {
    return &mPixels[(static_cast<size_t>(y) * static_cast<size_t>(mWidth) + static_cast<size_t>(x)) * 4];
  }

private:
  std::vector<unsigned char> mPixels;
  int mWidth;
  int mHeight;
  int mScale;
};

} // namespace igraphics
} // namespace iplug
