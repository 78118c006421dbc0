#include "HostPng.h"

#include <vector>

#include "FileOutput.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>
#undef STB_IMAGE_WRITE_IMPLEMENTATION
#pragma GCC diagnostic pop

namespace vornix::host
{

namespace
{

void AppendBytes(void* context, void* data, int size)
{
  auto* bytes = static_cast<std::vector<unsigned char>*>(context);
  const auto* begin = static_cast<const unsigned char*>(data);
  bytes->insert(bytes->end(), begin, begin + size);
}

} // namespace

bool WriteRgbaPng(const std::string& path, const unsigned char* rgba, int width, int height,
                  std::string& error)
{
  std::vector<unsigned char> png;
  if (!rgba || width <= 0 || height <= 0 ||
      !stbi_write_png_to_func(&AppendBytes, &png, width, height, 4, rgba, width * 4))
  {
    error = "cannot encode a " + std::to_string(width) + " x " + std::to_string(height) + " picture for '" +
            path + "'";
    return false;
  }
  return vornix::cli::WriteFileAtomically(path, png.data(), png.size(), error);
}

} // namespace vornix::host
