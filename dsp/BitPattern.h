#pragma once

#include <cstdint>
#include <cstring>

namespace vornix::dsp
{
// The bits of a double: two values with the same bits give the same results, -0.0 and NaN included.
inline uint64_t BitPattern(double v)
{
  uint64_t b;
  std::memcpy(&b, &v, sizeof b);
  return b;
}
} // namespace vornix::dsp
