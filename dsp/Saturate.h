#pragma once

#include <cmath>

// Normalised sine curve: sin(c * angle) / sin(angle) with c the input limited to [-1, 1].
// std::fmin/std::fmax ignore a NaN operand, so NaN and +inf map to +1 and -inf to -1; the outer limits
// hold the result at +-1 when angle exceeds pi/2 and the sine overshoots sinAngle.
inline double Saturate(double v, double angle, double sinAngle)
{
  const double c = std::fmax(std::fmin(v, 1.0), -1.0);
  const double u = std::sin(c * angle) / sinAngle;
  return std::fmin(std::fmax(u, -1.0), 1.0);
}
