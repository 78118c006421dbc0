#include "TerminalText.h"

namespace vornix::cli
{

namespace
{

/** The length of the well-formed UTF-8 character of two or more bytes at text[at], or 0 if there is none
 *  there (a stray continuation byte, an overlong form, a surrogate, beyond U+10FFFF or cut short). */
size_t CharacterLength(const std::string& text, size_t at)
{
  const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(at);
  size_t length = 0;
  unsigned char low = 0x80, high = 0xBF; // the range of the second byte
  if (lead >= 0xC2 && lead <= 0xDF)
    length = 2;
  else if (lead >= 0xE0 && lead <= 0xEF)
  {
    length = 3;
    low = lead == 0xE0 ? 0xA0 : 0x80;
    high = lead == 0xED ? 0x9F : 0xBF;
  }
  else if (lead >= 0xF0 && lead <= 0xF4)
  {
    length = 4;
    low = lead == 0xF0 ? 0x90 : 0x80;
    high = lead == 0xF4 ? 0x8F : 0xBF;
  }
  if (length == 0 || at + length > text.size() || byte(at + 1) < low || byte(at + 1) > high)
    return 0;
  for (size_t i = at + 2; i < at + length; ++i)
    if (byte(i) < 0x80 || byte(i) > 0xBF)
      return 0;
  return length;
}

void AppendEscaped(std::string& out, unsigned char byte)
{
  constexpr char kDigits[] = "0123456789ABCDEF";
  out += "\\x";
  out += kDigits[byte >> 4];
  out += kDigits[byte & 0xF];
}

} // namespace

std::string EscapeUnprintable(const std::string& text)
{
  std::string out;
  out.reserve(text.size());
  for (size_t at = 0; at < text.size();)
  {
    const unsigned char lead = static_cast<unsigned char>(text[at]);
    if (lead >= 0x20 && lead < 0x7F)
    {
      out += text[at++];
      continue;
    }
    const size_t length = lead < 0x80 ? 0 : CharacterLength(text, at);
    // U+0080 to U+009F are the C1 controls, encoded as C2 80 to C2 9F.
    const bool control = length == 2 && lead == 0xC2 && static_cast<unsigned char>(text[at + 1]) < 0xA0;
    if (length == 0 || control)
    {
      for (size_t end = at + (control ? 2 : 1); at < end; ++at)
        AppendEscaped(out, static_cast<unsigned char>(text[at]));
      continue;
    }
    out.append(text, at, length);
    at += length;
  }
  return out;
}

} // namespace vornix::cli
