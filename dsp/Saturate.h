#pragma once

#include <cmath>

namespace vornix::dsp
{
// Normalised sine curve: sin(c * angle) / sin(angle) with c the input limited to [-1, 1]. Split in three
// so that a block can run each step over many samples; Saturate is the three in a row.

// The NaN-ignoring minimum and maximum with a limit that is never NaN, as std::fmin/std::fmax give them
// (a NaN value yields the limit), without the library call.
inline double MinWith(double v, double limit)
{
  return v < limit ? v : limit;
}

inline double MaxWith(double v, double limit)
{
  return v > limit ? v : limit;
}

// max(min(v, 1), -1): NaN and +inf give +1, -inf gives -1.
inline double LimitInput(double v)
{
  return MaxWith(MinWith(v, 1.0), -1.0);
}

// min(max(u, -1), 1): holds the result at +-1 when the angle exceeds pi/2 and the sine overshoots sinAngle.
inline double LimitOutput(double u)
{
  return MinWith(MaxWith(u, -1.0), 1.0);
}

inline double Saturate(double v, double angle, double sinAngle)
{
  return LimitOutput(std::sin(LimitInput(v) * angle) / sinAngle);
}
} // namespace vornix::dsp
