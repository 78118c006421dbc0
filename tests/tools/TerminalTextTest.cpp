// Input quoted in messages: what is not printable UTF-8 is escaped, everything else passes as it is.
#include <gtest/gtest.h>

#include "TerminalText.h"

namespace
{

TEST(TerminalTextTest, BytesThatAreNotPrintableUtf8AreEscaped)
{
  const struct
  {
    std::string mText;
    std::string mShown;
  } cases[] = {
      {"Mix=0.5 'in.wav' \\ ~", "Mix=0.5 'in.wav' \\ ~"},
      {"caf\xC3\xA9 \xE6\x97\xA5 \xF0\x9F\x8E\x9B \xC2\xA0",
       "caf\xC3\xA9 \xE6\x97\xA5 \xF0\x9F\x8E\x9B \xC2\xA0"},
      {"\x18", "\\x18"},
      {"\x1B[31mred\x1B]0;title\x07", "\\x1B[31mred\\x1B]0;title\\x07"},
      {"a\nb\tc\rd\x7F", "a\\x0Ab\\x09c\\x0Dd\\x7F"},
      {std::string("a\0b", 3), "a\\x00b"},
      {"\xC2\x9B"
       "2J",
       "\\xC2\\x9B2J"},                             // the C1 control CSI
      {"\xFF\xFE", "\\xFF\\xFE"},                   // never in UTF-8
      {"\x80x", "\\x80x"},                          // a stray continuation byte
      {"\xC3", "\\xC3"},                            // cut short at the end
      {"\xE6\x97x", "\\xE6\\x97x"},                 // cut short before other text
      {"\xC0\xAF", "\\xC0\\xAF"},                   // an overlong '/'
      {"\xED\xA0\x80", "\\xED\\xA0\\x80"},          // a surrogate
      {"\xF4\x90\x80\x80", "\\xF4\\x90\\x80\\x80"}, // beyond U+10FFFF
  };
  for (const auto& c : cases)
    EXPECT_EQ(vornix::cli::EscapeUnprintable(c.mText), c.mShown) << c.mShown;
}

} // namespace
