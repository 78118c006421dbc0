#pragma once

#include <cstdint>

namespace vornix
{
// Reads a two-state parameter's plain value: truncated toward zero, 0 is off and 1 is on. Any other value,
// NaN and values whose truncation does not fit in an int32 included, is neither and returns false.
inline bool ReadSwitch(double value, bool& on)
{
  if (!(value > -2147483649.0 && value < 2147483648.0))
    return false;
  const int32_t n = static_cast<int32_t>(value);
  if (n != 0 && n != 1)
    return false;
  on = n == 1;
  return true;
}
} // namespace vornix
