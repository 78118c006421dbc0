/*
 * Parses command-line numbers, block sizes and parameter settings strictly, and formats numbers
 * and warnings for output. Each parser returns false and fills error with a message that quotes
 * the text given. ParseTimedSetting reads the frame, then hands the rest to ParseSetting, which
 * finds the name with ResolveParam and the value with ReadNumber. Both number readers vet the text
 * with IsDecimal before strtoll or strtod see it.
 */
#include "CommandLine.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "TerminalText.h"

namespace vornix::cli
{

bool ParseBlockSize(const std::string& text, long long& blockSize, std::string& error)
{
  // Example: "512" passes, while "0", "16777217" (one above 1 << 24), "1.5" and " 512" all fail
  // with the same message.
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
  // Mantissa digits are counted on both sides of the point, so "5." and ".5" are accepted but a
  // bare "." or "-" is not.
  size_t mantissa = digits();
  if (fraction && at < text.size() && text[at] == '.')
  {
    ++at;
    mantissa += digits();
  }
  if (mantissa == 0)
    return false;
  // An exponent needs at least one digit after its optional sign, so "1e" and "1e+" are refused.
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

ENumberText ReadInteger(const std::string& text, long long& value)
{
  if (!IsDecimal(text, false))
    return ENumberText::kNotDecimal;
  errno = 0;
  const long long parsed = std::strtoll(text.c_str(), nullptr, 10);
  // Only errno needs checking, since IsDecimal has already refused anything strtoll would stop
  // early on; ERANGE in either direction, as with "-99999999999999999999", reports kTooLarge.
  if (errno != 0)
    return ENumberText::kTooLarge;
  value = parsed;
  return ENumberText::kValue;
}

ENumberText ReadNumber(const std::string& text, double& value)
{
  if (!IsDecimal(text, true))
    return ENumberText::kNotDecimal;
  errno = 0;
  const double parsed = std::strtod(text.c_str(), nullptr);
  // strtod reports ERANGE for an overflow (an infinity), for a number that rounds to 0, and also for one
  // that is held as a subnormal: only the last is a value.
  if (std::isinf(parsed))
    return ENumberText::kTooLarge;
  if (errno == ERANGE && parsed == 0.0)
    return ENumberText::kTooSmall;
  value = parsed;
  return ENumberText::kValue;
}

bool ParseInteger(const std::string& text, long long& value)
{
  return ReadInteger(text, value) == ENumberText::kValue;
}

bool ParseNumber(const std::string& text, double& value)
{
  return ReadNumber(text, value) == ENumberText::kValue;
}

std::string FormatNumber(double value)
{
  char text[32];
  const std::to_chars_result result = std::to_chars(text, text + sizeof(text), value);
  return std::string(text, result.ptr);
}

void WarnOfValueUsed(const char* tool, const std::string& name, const std::string& valueText, double used)
{
  const std::string line = std::string(tool) + ": warning: " + name + "=" + valueText + " is not a value " +
                           name + " takes; " + FormatNumber(used) + " is used";
  std::fprintf(stderr, "%s\n", EscapeUnprintable(line).c_str());
}

int ResolveParam(const std::string& nameOrIndex, const std::vector<std::string>& names)
{
  // Names are tried before indices, so a parameter whose name is itself digits is found by name;
  // with names {"gain", "mix"}, "1" gives 1 and "2" gives -1.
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
  // The split is at the first '=', so "a=b=c" names "a" with value "b=c", which is then refused as
  // not a number.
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
  // ReadNumber stores into mValue only on kValue, and mValueText is set only then, so a failed
  // setting keeps its old text.
  switch (ReadNumber(value, setting.mValue))
  {
  case ENumberText::kValue:
    setting.mValueText = value;
    return true;
  case ENumberText::kTooLarge:
    error = "value of " + name + " is too large: '" + value + "'";
    return false;
  case ENumberText::kTooSmall:
    error = "value of " + name + " is too close to 0: '" + value + "'";
    return false;
  case ENumberText::kNotDecimal:
    break;
  }
  error = "value of " + name + " is not a number: '" + value + "'";
  return false;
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
  const ENumberText read = ReadInteger(frame, setting.mFrame);
  // A negative frame too large for long long is also kTooLarge, but it gets the below-zero message
  // instead. frame[0] is only read after kTooLarge, which IsDecimal allows only for non-empty
  // text.
  if (read == ENumberText::kTooLarge && frame[0] != '-')
  {
    error = "frame is too large: '" + frame + "'";
    return false;
  }
  if (read != ENumberText::kValue || setting.mFrame < 0)
  {
    error = "frame is not a whole number of 0 or more: '" + frame + "'";
    return false;
  }
  return ParseSetting(text.substr(colon + 1), names, setting, error);
}

} // namespace vornix::cli
