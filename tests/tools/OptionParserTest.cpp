// The shared command-line parser, with the kinds of options the render tool and the host's commands declare.
#include <gtest/gtest.h>

#include "OptionParser.h"

namespace
{

using vornix::cli::OptionParser;

// Gathers what one run of Parse yields, so each case can compare the bound values and the error
// text together.
struct Parsed
{
  bool mOk = false;
  std::string mError;
  bool mBypass = false;
  std::string mChunk;
  std::vector<std::string> mSettings;
  std::vector<std::string> mPositional;
};

// A command with a flag, a single and a repeated option, a checked option and at most two positionals.
Parsed Parse(const std::vector<std::string>& args)
{
  Parsed parsed;
  OptionParser parser;
  // A string bound with AddOption keeps the last value given, while a vector gets each occurrence
  // appended; the good case below ends with --chunk at c2 and --set holding both values.
  parser.AddFlag("--bypass", parsed.mBypass);
  parser.AddOption("--chunk", parsed.mChunk);
  parser.AddOption("--set", parsed.mSettings);
  // --config binds no variable: the callback checks the text and, on refusal, fills error and
  // returns false, which makes Parse fail with that message.
  parser.AddOption("--config",
                   [](const std::string& text, std::string& error)
                   {
                     if (text == "mono" || text == "stereo")
                       return true;
                     error = "--config must be mono or stereo, got '" + text + "'";
                     return false;
                   });
  // Positionals reach this callback in order and it refuses the third, so 'a b c --frobnicate'
  // fails on 'c' before the unknown option is reached.
  parser.OnPositional(
      [&parsed](const std::string& text, std::string& error)
      {
        if (parsed.mPositional.size() == 2)
        {
          error = "one file too many: '" + text + "'";
          return false;
        }
        parsed.mPositional.push_back(text);
        return true;
      });
  parsed.mOk = parser.Parse(args, parsed.mError);
  return parsed;
}

TEST(OptionParserTest, AFixedNumberOfPositionalArgumentsIsCheckedAfterTheOptions)
{
  const struct
  {
    std::vector<std::string> mArgs;
    const char* mError; // nullptr: parsed
  } cases[] = {
      {{"in", "--set", "A=1", "out"}, nullptr},
      {{"in"}, "expects IN and OUT"},
      {{"in", "out", "more"}, "expects IN and OUT"},
      {{"in", "--frobnicate"}, "unknown option '--frobnicate'"},
  };
  for (const auto& c : cases)
  {
    OptionParser parser;
    std::vector<std::string> settings;
    parser.AddOption("--set", settings);
    std::string in, out, error;
    // This overload fills the listed strings from the positionals and gives one message for both
    // too few and too many. The count is checked only after all options, so 'in --frobnicate'
    // fails as an unknown option, not as a missing OUT.
    const bool parsed = parser.Parse(c.mArgs, {&in, &out}, "expects IN and OUT", error);
    EXPECT_EQ(parsed, c.mError == nullptr) << error;
    if (c.mError)
      EXPECT_EQ(error, c.mError);
    else
    {
      EXPECT_EQ(in, "in");
      EXPECT_EQ(out, "out");
      EXPECT_EQ(settings, (std::vector<std::string>{"A=1"}));
    }
  }
}

TEST(OptionParserTest, ReadsArgumentsInOrderAndReportsTheFirstBadOne)
{
  // A lone '-' counts as a positional, and '-2' after --set is taken as its value even though it
  // starts with a dash.
  const Parsed good =
      Parse({"in", "--set", "A=1", "--bypass", "--chunk", "c1", "-", "--set", "-2", "--chunk", "c2"});
  ASSERT_TRUE(good.mOk) << good.mError;
  EXPECT_TRUE(good.mBypass);
  EXPECT_EQ(good.mChunk, "c2");
  EXPECT_EQ(good.mSettings, (std::vector<std::string>{"A=1", "-2"}));
  EXPECT_EQ(good.mPositional, (std::vector<std::string>{"in", "-"}));

  // Arguments are read left to right and the first bad one stops the parse, so swapping --config
  // quad and --frobnicate changes the message. Neither '--chunk=x' nor '--' is given any special
  // meaning, so both are unknown options.
  const struct
  {
    std::vector<std::string> mArgs;
    const char* mError;
  } bad[] = {
      {{"--chunk"}, "--chunk needs a value"},
      {{"--config", "quad", "--frobnicate"}, "--config must be mono or stereo, got 'quad'"},
      {{"--frobnicate", "--config", "quad"}, "unknown option '--frobnicate'"},
      {{"--chunk=x"}, "unknown option '--chunk=x'"},
      {{"--"}, "unknown option '--'"},
      {{"a", "b", "c", "--frobnicate"}, "one file too many: 'c'"},
  };
  for (const auto& c : bad)
  {
    const Parsed parsed = Parse(c.mArgs);
    EXPECT_FALSE(parsed.mOk) << c.mError;
    EXPECT_EQ(parsed.mError, c.mError);
  }
}

TEST(OptionParserTest, HelpEndsTheParseWhereverItStandsAmongTheOptions)
{
  // Help sets its flag and makes Parse succeed at once, skipping any positionals or unknown
  // options after it. An error met before it still wins, and right after --set, -h is only a
  // value.
  const struct
  {
    std::vector<std::string> mArgs;
    bool mHelp;
    const char* mError; // nullptr: parsed
  } cases[] = {
      {{"--help"}, true, nullptr},
      {{"-h", "in", "out", "extra", "--frobnicate"}, true, nullptr},
      {{"in", "--set", "A=1", "--help"}, true, nullptr},
      {{"--set", "-h", "in", "out"}, false, nullptr}, // a value, not the option
      {{"--frobnicate", "--help"}, false, "unknown option '--frobnicate'"},
      {{"--help=1"}, false, "unknown option '--help=1'"},
      {{"in"}, false, "expects IN and OUT"},
  };
  for (const auto& c : cases)
  {
    SCOPED_TRACE(c.mArgs.front());
    OptionParser parser;
    bool help = false;
    std::vector<std::string> settings;
    parser.AddHelp(help);
    parser.AddOption("--set", settings);
    std::string in, out, error;
    EXPECT_EQ(parser.Parse(c.mArgs, {&in, &out}, "expects IN and OUT", error), c.mError == nullptr) << error;
    EXPECT_EQ(help, c.mHelp);
    if (c.mError)
    {
      EXPECT_EQ(error, c.mError);
    }
  }
}

} // namespace
