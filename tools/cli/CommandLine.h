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
};

constexpr long long kDefaultBlockSize = 512;
constexpr long long kMaxBlockSize = 1 << 24;

/** Parses the value of --block: a whole number from 1 to kMaxBlockSize. */
bool ParseBlockSize(const std::string& text, long long& blockSize, std::string& error);

/** Parses a whole decimal integer (an optional sign and digits, nothing around them); false on anything else.
 */
bool ParseInteger(const std::string& text, long long& value);
/** Parses a finite decimal number (an optional sign, digits, an optional point and exponent, nothing around
 *  them); false on anything else, hex, inf and nan included. */
bool ParseNumber(const std::string& text, double& value);

/** Finds a parameter by its name or by its index as decimal text; -1 if none matches. */
int ResolveParam(const std::string& nameOrIndex, const std::vector<std::string>& names);

/** Parses NAME=VALUE against the parameter names; on failure error names the problem. */
bool ParseSetting(const std::string& text, const std::vector<std::string>& names, ParamSetting& setting,
                  std::string& error);
/** Parses FRAME:NAME=VALUE. */
bool ParseTimedSetting(const std::string& text, const std::vector<std::string>& names, ParamSetting& setting,
                       std::string& error);

} // namespace vornix::cli
