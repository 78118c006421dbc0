/*
 * Decodes UTF-8 byte by byte: the lead byte's high bits give the sequence length and its payload
 * bits, and each continuation byte adds six more bits.
 */
#include "Utf8.h"

namespace vornix::imaging
{

std::vector<int> DecodeUtf8(const std::string& text)
{
  std::vector<int> out;
  const auto* s = reinterpret_cast<const unsigned char*>(text.data());
  const size_t n = text.size();
  for (size_t i = 0; i < n;)
  {
    const unsigned char c = s[i];
    int length = 0;
    int cp = 0;
    if (c < 0x80)
    {
      length = 1;
      cp = c;
    }
    else if ((c & 0xe0) == 0xc0)
    {
      length = 2;
      cp = c & 0x1f;
    }
    else if ((c & 0xf0) == 0xe0)
    {
      length = 3;
      cp = c & 0x0f;
    }
    else if ((c & 0xf8) == 0xf0)
    {
      length = 4;
      cp = c & 0x07;
    }
    // A lead byte matching no pattern, or a sequence running past the end, is invalid, and only
    // one byte is consumed: 0xE2 0x41 gives the replacement character, then 'A'.
    bool valid = length > 0 && i + static_cast<size_t>(length) <= n;
    for (int k = 1; valid && k < length; ++k)
    {
      if ((s[i + static_cast<size_t>(k)] & 0xc0) != 0x80)
        valid = false;
      else
        cp = (cp << 6) | (s[i + static_cast<size_t>(k)] & 0x3f);
    }
    if (!valid)
    {
      out.push_back(kReplacementCharacter);
      ++i;
      continue;
    }
    out.push_back(cp);
    i += static_cast<size_t>(length);
  }
  return out;
}

} // namespace vornix::imaging
