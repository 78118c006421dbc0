#pragma once

#include <string>

// Screenshots: an RGBA frame written as a PNG file.
namespace vornix::host
{

/** Encodes width × height RGBA pixels (rows from the top) as an 8-bit RGBA PNG and writes it to path through
 *  a temporary file, so that a failed write leaves nothing behind; false with error set when it fails. */
bool WriteRgbaPng(const std::string& path, const unsigned char* rgba, int width, int height,
                  std::string& error);

} // namespace vornix::host
