#pragma once

#include <string>
#include <vector>

// PNG encoding of 8-bit RGBA pixels.
namespace vornix::imaging
{

/** Encodes width × height RGBA pixels, row by row from the top, as an 8-bit RGBA PNG into png (replacing
 *  what it held); false, with png empty, if there are no pixels or the encoder fails. */
bool EncodePng(const unsigned char* rgba, int width, int height, std::vector<unsigned char>& png);

/** Encodes the pixels as EncodePng does and writes them to path; false if there are no pixels or the file
 *  cannot be written. */
bool WritePng(const std::string& path, const unsigned char* rgba, int width, int height);

} // namespace vornix::imaging
