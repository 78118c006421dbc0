/*
 * Decodes pictures with stb_image compiled into this file alone. STB_IMAGE_STATIC keeps its
 * functions local, which is why unused-function warnings are silenced, and STBI_NO_STDIO leaves
 * out its file reading, so data always arrives as bytes.
 */
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_NO_STDIO
#include <stb_image.h>
#undef STB_IMAGE_IMPLEMENTATION
#pragma GCC diagnostic pop

#include "APIBitmap.h"

#include <climits>

#include "ResourceSearch.h"

namespace iplug
{
namespace igraphics
{

APIBitmap::APIBitmap(std::vector<unsigned char> pixels, int width, int height, int scale)
  : mPixels(std::move(pixels))
  , mWidth(width)
  , mHeight(height)
  , mScale(scale)
{
}

std::unique_ptr<APIBitmap> APIBitmap::Decode(const unsigned char* data, size_t size, int scale)
{
  // stb_image takes the length as an int, so larger buffers are refused.
  if (!data || size == 0 || size > static_cast<size_t>(INT_MAX) || scale < 1)
    return nullptr;
  int width = 0;
  int height = 0;
  int channels = 0;
  // Asking for 4 channels always yields RGBA, whatever the source holds; channels only reports the
  // source count.
  unsigned char* decoded = stbi_load_from_memory(data, static_cast<int>(size), &width, &height, &channels, 4);
  if (!decoded)
    return nullptr;
  const size_t bytes = static_cast<size_t>(width) * static_cast<size_t>(height) * 4;
  // The pixels are copied so the vector owns them and stb's buffer can be freed at once.
  std::vector<unsigned char> pixels(decoded, decoded + bytes);
  stbi_image_free(decoded);
  return std::make_unique<APIBitmap>(std::move(pixels), width, height, scale);
}

std::unique_ptr<APIBitmap> APIBitmap::Load(HMODULE module, const std::string& fileName, float screenScale)
{
  ResourceData found;
  if (!LocateResource(module, fileName, screenScale, true, found))
    return nullptr;
  // The scale passed on is the found resource's own.
  return Decode(found.mBytes.data(), found.mBytes.size(), found.mScale);
}

} // namespace igraphics
} // namespace iplug
