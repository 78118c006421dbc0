#include "HostPng.h"

#include <vector>

#include "OutputFile.h"
#include "PngEncoder.h"

namespace vornix::host
{

bool WriteRgbaPng(const std::string& path, const unsigned char* rgba, int width, int height,
                  std::string& error)
{
  std::vector<unsigned char> png;
  if (!imaging::EncodePng(rgba, width, height, png))
  {
    error = "cannot encode a " + std::to_string(width) + " x " + std::to_string(height) + " picture for '" +
            path + "'";
    return false;
  }
  return vornix::cli::WriteOutputFile(path, png.data(), png.size(), error);
}

} // namespace vornix::host
