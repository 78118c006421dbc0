// The numbers of the command line and of editor scripts, read by the one pair of parsers both tools use.
#include <gtest/gtest.h>

#include "CommandLine.h"

namespace
{

TEST(CommandLineTest, NumbersAreDecimalWithNothingAroundThem)
{
  const struct
  {
    const char* mText;
    bool mNumber;
    double mValue;
    bool mInteger;
  } cases[] = {
      {"+3", true, 3, true},      {"-0.5", true, -0.5, false}, {"1e2", true, 100, false},
      {".5", true, 0.5, false},   {"512", true, 512, true},    {"0x10", false, 0, false},
      {"0X1p4", false, 0, false}, {" 5", false, 0, false},     {"5 ", false, 0, false},
      {"\t512", false, 0, false}, {"512\n", false, 0, false},  {"5x", false, 0, false},
      {"1e", false, 0, false},    {"+", false, 0, false},      {".", false, 0, false},
      {"", false, 0, false},      {"inf", false, 0, false},    {"-infinity", false, 0, false},
      {"nan", false, 0, false},   {"1e999", false, 0, false},  {"99999999999999999999", true, 1e20, false},
  };
  for (const auto& c : cases)
  {
    SCOPED_TRACE(std::string("'") + c.mText + "'");
    double number = -7;
    EXPECT_EQ(vornix::cli::ParseNumber(c.mText, number), c.mNumber);
    EXPECT_EQ(number, c.mNumber ? c.mValue : -7);
    long long integer = -7;
    EXPECT_EQ(vornix::cli::ParseInteger(c.mText, integer), c.mInteger);
    EXPECT_EQ(integer, c.mInteger ? static_cast<long long>(c.mValue) : -7);
  }
}

} // namespace
