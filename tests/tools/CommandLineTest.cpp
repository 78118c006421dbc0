// The numbers of the command line and of editor scripts, read by the one pair of parsers both tools use.
#include <gtest/gtest.h>

#include "CommandLine.h"

namespace
{

// A number has an optional sign, digits with an optional fraction and an optional exponent, and
// nothing else: no hex, whitespace, inf, nan or out-of-range value.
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
    // -7 is a sentinel showing that a rejected text leaves the output untouched.
    double number = -7;
    EXPECT_EQ(vornix::cli::ParseNumber(c.mText, number), c.mNumber);
    EXPECT_EQ(number, c.mNumber ? c.mValue : -7);
    long long integer = -7;
    // An integer needs the number's grammar without a fraction or exponent and must fit a long
    // long: "1e2" and "99999999999999999999" parse as numbers only.
    EXPECT_EQ(vornix::cli::ParseInteger(c.mText, integer), c.mInteger);
    EXPECT_EQ(integer, c.mInteger ? static_cast<long long>(c.mValue) : -7);
  }
}

// A subnormal such as 1e-310 is accepted while 1e-400, which underflows, is reported as too close
// to 0. Frames run up to the largest long long, 9223372036854775807; one more is too large.
TEST(CommandLineTest, SettingsSayWhatIsWrongWithANumber)
{
  const std::vector<std::string> names = {"Vyre", "Input"};
  const struct
  {
    const char* mText;
    const char* mError; // nullptr: parsed
    double mValue;
    long long mFrame;
  } cases[] = {
      {"Vyre=1e-310", nullptr, 1e-310, 0},
      {"7:Input=-2.5e-320", nullptr, -2.5e-320, 7},
      {"9223372036854775807:Vyre=1", nullptr, 1, 9223372036854775807},
      {"Vyre=1e999", "value of Vyre is too large: '1e999'", 0, 0},
      {"Input=-1e999", "value of Input is too large: '-1e999'", 0, 0},
      {"Vyre=1e-400", "value of Vyre is too close to 0: '1e-400'", 0, 0},
      {"99999999999999999999:Vyre=1", "frame is too large: '99999999999999999999'", 0, 0},
      {"9223372036854775808:Vyre=1", "frame is too large: '9223372036854775808'", 0, 0},
      {"-99999999999999999999:Vyre=1", "frame is not a whole number of 0 or more: '-99999999999999999999'", 0,
       0},
      {"-1:Vyre=1", "frame is not a whole number of 0 or more: '-1'", 0, 0},
      {"1e3:Vyre=1", "frame is not a whole number of 0 or more: '1e3'", 0, 0},
      {"Vyre=loud", "value of Vyre is not a number: 'loud'", 0, 0},
      {"Vyre=inf", "value of Vyre is not a number: 'inf'", 0, 0},
  };
  for (const auto& c : cases)
  {
    SCOPED_TRACE(c.mText);
    const std::string text = c.mText;
    // A colon marks a timed setting, "frame:Name=value".
    const bool timed = text.find(':') != std::string::npos;
    vornix::cli::ParamSetting setting;
    std::string error;
    const bool parsed = timed ? vornix::cli::ParseTimedSetting(text, names, setting, error)
                              : vornix::cli::ParseSetting(text, names, setting, error);
    EXPECT_EQ(parsed, c.mError == nullptr) << error;
    if (c.mError)
    {
      EXPECT_EQ(error, c.mError);
      continue;
    }
    EXPECT_EQ(setting.mValue, c.mValue);
    EXPECT_EQ(setting.mFrame, c.mFrame);
    // The value's text is kept exactly as written after the '='.
    EXPECT_EQ(setting.mValueText, text.substr(text.find('=') + 1));
  }
}

} // namespace
