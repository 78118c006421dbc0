#pragma once

#include <string>
#include <vector>

// Screenshots: an RGBA frame encoded as a PNG file's bytes.
namespace vornix::host
{

/** Encodes width × height RGBA pixels (rows from the top) as an 8-bit RGBA PNG into png; false with error
 * set, naming path, the file the picture is for, when it cannot. */
bool EncodeRgbaPng(const std::string& path, const unsigned char* rgba, int width, int height,
                   std::vector<unsigned char>& png, std::string& error);

} // namespace vornix::host
