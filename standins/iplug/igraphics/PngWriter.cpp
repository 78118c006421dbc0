#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>
#undef STB_IMAGE_WRITE_IMPLEMENTATION
#pragma GCC diagnostic pop

#include "Canvas.h"

namespace iplug
{
namespace igraphics
{

bool WritePng(const Canvas& canvas, const std::string& path)
{
  if (canvas.Width() <= 0 || canvas.Height() <= 0)
    return false;
  return stbi_write_png(path.c_str(), canvas.Width(), canvas.Height(), 4, canvas.GetPixels(),
                        canvas.Width() * 4) != 0;
}

} // namespace igraphics
} // namespace iplug
