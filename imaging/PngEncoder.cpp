/*
 * Compiles stb_image_write into this file with static linkage and encodes RGBA pixels either into
 * memory, through a callback that appends each chunk the encoder emits, or straight to a file.
 */
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>
#undef STB_IMAGE_WRITE_IMPLEMENTATION
#pragma GCC diagnostic pop

#include "PngEncoder.h"

namespace vornix::imaging
{

namespace
{

// The encoder may call this several times; each call appends size bytes to the vector passed as
// context.
void AppendBytes(void* context, void* data, int size)
{
  auto* bytes = static_cast<std::vector<unsigned char>*>(context);
  const auto* begin = static_cast<const unsigned char*>(data);
  bytes->insert(bytes->end(), begin, begin + size);
}

bool HasPixels(const unsigned char* rgba, int width, int height)
{
  return rgba && width > 0 && height > 0;
}

} // namespace

bool EncodePng(const unsigned char* rgba, int width, int height, std::vector<unsigned char>& png)
{
  png.clear();
  if (HasPixels(rgba, width, height) &&
      stbi_write_png_to_func(&AppendBytes, &png, width, height, 4, rgba, width * 4))
    return true;
  // Cleared again so a failed encode never leaves a partial PNG behind.
  png.clear();
  return false;
}

bool WritePng(const std::string& path, const unsigned char* rgba, int width, int height)
{
  return HasPixels(rgba, width, height) &&
         stbi_write_png(path.c_str(), width, height, 4, rgba, width * 4) != 0;
}

} // namespace vornix::imaging
