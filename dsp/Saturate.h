#pragma once

#include <cmath>

#include "Pair.h"

namespace vornix::dsp
{
// Normalised sine curve: sin(c * angle) / sin(angle) with c the input limited to [-1, 1]. Split in three
// (CurveArgument, Sine, CurveResult) so that a run can take each step over many samples; Saturate is the
// three in a row. Each step takes a scalar or a pair (two independent values, see Pair.h).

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
template <typename T>
T LimitInput(T v)
{
  return MaxWith(MinWith(v, 1.0), -1.0);
}

// min(max(u, -1), 1): holds the result at +-1 when the angle exceeds pi/2 and the sine overshoots sinAngle.
template <typename T>
T LimitOutput(T u)
{
  return MinWith(MaxWith(u, -1.0), 1.0);
}

inline double Sine(double a)
{
  return std::sin(a);
}

inline Pair Sine(Pair a)
{
  return Pair{Sine(a[0]), Sine(a[1])};
}

// The sine's argument: the input limited, times the angle.
template <typename T>
T CurveArgument(T v, double angle)
{
  return LimitInput(v) * angle;
}

// The sine normalised by sin(angle) and limited.
template <typename T>
T CurveResult(T sine, double sinAngle)
{
  return LimitOutput(sine / sinAngle);
}

template <typename T>
T Saturate(T v, double angle, double sinAngle)
{
  return CurveResult(Sine(CurveArgument(v, angle)), sinAngle);
}
} // namespace vornix::dsp
