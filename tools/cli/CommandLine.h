#pragma once

#include <string>
#include <vector>

// Command-line pieces shared by the render tool and the host: options, parameter settings and strict number
// parsing.
namespace vornix::cli
{

/** A parameter change given on the command line: NAME=VALUE, or FRAME:NAME=VALUE for a timed one. */
struct ParamSetting
{
  long long mFrame = 0;
  int mParamIdx = -1;
  double mValue = 0.0;
  std::string mValueText; // VALUE as given
};

constexpr long long kDefaultBlockSize = 512;
constexpr long long kMaxBlockSize = 1 << 24;

/** Parses the value of --block: a whole number from 1 to kMaxBlockSize. */
bool ParseBlockSize(const std::string& text, long long& blockSize, std::string& error);

/** What reading a decimal text found: a value, no decimal text, or one whose size no value holds (beyond
 *  the largest, or a non-zero number nearer 0 than the smallest). */
enum class ENumberText
{
  kValue,
  kNotDecimal,
  kTooLarge,
  kTooSmall
};

/** Reads a whole decimal integer (an optional sign and digits, nothing around them). */
ENumberText ReadInteger(const std::string& text, long long& value);
/** Reads a decimal number (an optional sign, digits, an optional point and exponent, nothing around them);
 *  hex, inf and nan are no decimal text. A number below the normal range is the subnormal nearest it. */
ENumberText ReadNumber(const std::string& text, double& value);
/** ReadInteger; false on anything but a value. */
bool ParseInteger(const std::string& text, long long& value);
/** ReadNumber; false on anything but a value. */
bool ParseNumber(const std::string& text, double& value);

/** A number as the tools print it: the shortest text that reads back as the same double. */
std::string FormatNumber(double value);

/** Prints on standard error the warning line of a parameter that takes a value other than the one given:
 *  "tool: warning: NAME=TEXT is not a value NAME takes; USED is used". */
void WarnOfValueUsed(const char* tool, const std::string& name, const std::string& valueText, double used);

/** Finds a parameter by its name or by its index as decimal text; -1 if none matches. */
int ResolveParam(const std::string& nameOrIndex, const std::vector<std::string>& names);

/** Parses NAME=VALUE against the parameter names; on failure error names the problem. */
bool ParseSetting(const std::string& text, const std::vector<std::string>& names, ParamSetting& setting,
                  std::string& error);
/** Parses FRAME:NAME=VALUE. */
bool ParseTimedSetting(const std::string& text, const std::vector<std::string>& names, ParamSetting& setting,
                       std::string& error);

} // namespace vornix::cli
