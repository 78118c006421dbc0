/*
 * Wraps the PNG encoder so that a failure names the picture's size and the file it was for. No
 * file is written here; the bytes are returned in png.
 */
#include "HostPng.h"

#include "PngEncoder.h"

namespace vornix::host
{

bool EncodeRgbaPng(const std::string& path, const unsigned char* rgba, int width, int height,
                   std::vector<unsigned char>& png, std::string& error)
{
  if (!imaging::EncodePng(rgba, width, height, png))
  {
    error = "cannot encode a " + std::to_string(width) + " x " + std::to_string(height) + " picture for '" +
            path + "'";
    return false;
  }
  return true;
}

} // namespace vornix::host
