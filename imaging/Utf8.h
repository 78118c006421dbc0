#pragma once

#include <string>
#include <vector>

namespace vornix::imaging
{

/** The code point that stands for a byte which does not begin a well-formed UTF-8 sequence. */
constexpr int kReplacementCharacter = 0xfffd;

/** Decodes UTF-8 text into code points; a malformed or truncated sequence gives one replacement character per
 *  byte. */
std::vector<int> DecodeUtf8(const std::string& text);

} // namespace vornix::imaging
