#include "CommandLine.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace vornix::cli
{

bool ParseBlockSize(const std::string& text, long long& blockSize, std::string& error)
{
  if (!ParseInteger(text, blockSize) || blockSize < 1 || blockSize > kMaxBlockSize)
  {
    error = "block size must be a whole number from 1 to " + std::to_string(kMaxBlockSize) + ", got '" +
            text + "'";
    return false;
  }
  return true;
}

namespace
{

/** Whether text is a decimal number and nothing else: an optional sign and digits, then (when fractions are
 *  allowed) an optional point with digits and an optional exponent, as "+3", "-0.5", ".5" and "1e2". Spaces,
 *  hex, "inf", "nan" and anything after the number are refused; strtod and strtoll alone would take some. */
bool IsDecimal(const std::string& text, bool fraction)
{
  size_t at = 0;
  const auto digits = [&]
  {
    const size_t begin = at;
    while (at < text.size() && text[at] >= '0' && text[at] <= '9')
      ++at;
    return at - begin;
  };
  const auto sign = [&]
  {
    if (at < text.size() && (text[at] == '+' || text[at] == '-'))
      ++at;
  };
  sign();
  size_t mantissa = digits();
  if (fraction && at < text.size() && text[at] == '.')
  {
    ++at;
    mantissa += digits();
  }
  if (mantissa == 0)
    return false;
  if (fraction && at < text.size() && (text[at] == 'e' || text[at] == 'E'))
  {
    ++at;
    sign();
    if (digits() == 0)
      return false;
  }
  return at == text.size();
}

} // namespace

bool ParseInteger(const std::string& text, long long& value)
{
  if (!IsDecimal(text, false))
    return false;
  errno = 0;
  const long long parsed = std::strtoll(text.c_str(), nullptr, 10);
  if (errno != 0)
    return false;
  value = parsed;
  return true;
}

bool ParseNumber(const std::string& text, double& value)
{
  if (!IsDecimal(text, true))
    return false;
  errno = 0;
  const double parsed = std::strtod(text.c_str(), nullptr);
  if (errno == ERANGE || !std::isfinite(parsed))
    return false;
  value = parsed;
  return true;
}

int ResolveParam(const std::string& nameOrIndex, const std::vector<std::string>& names)
{
  for (size_t i = 0; i < names.size(); ++i)
    if (names[i] == nameOrIndex)
      return static_cast<int>(i);
  long long index = 0;
  if (ParseInteger(nameOrIndex, index) && index >= 0 && index < static_cast<long long>(names.size()))
    return static_cast<int>(index);
  return -1;
}

bool ParseSetting(const std::string& text, const std::vector<std::string>& names, ParamSetting& setting,
                  std::string& error)
{
  const size_t eq = text.find('=');
  if (eq == std::string::npos)
  {
    error = "expected NAME=VALUE, got '" + text + "'";
    return false;
  }
  const std::string name = text.substr(0, eq);
  const std::string value = text.substr(eq + 1);
  setting.mParamIdx = ResolveParam(name, names);
  if (setting.mParamIdx < 0)
  {
    error = "unknown parameter '" + name + "'";
    return false;
  }
  if (!ParseNumber(value, setting.mValue))
  {
    error = "value of " + name + " is not a number: '" + value + "'";
    return false;
  }
  return true;
}

bool ParseTimedSetting(const std::string& text, const std::vector<std::string>& names, ParamSetting& setting,
                       std::string& error)
{
  const size_t colon = text.find(':');
  if (colon == std::string::npos)
  {
    error = "expected FRAME:NAME=VALUE, got '" + text + "'";
    return false;
  }
  const std::string frame = text.substr(0, colon);
  if (!ParseInteger(frame, setting.mFrame) || setting.mFrame < 0)
  {
    error = "frame is not a whole number of 0 or more: '" + frame + "'";
    return false;
  }
  return ParseSetting(text.substr(colon + 1), names, setting, error);
}

} // namespace vornix::cli
