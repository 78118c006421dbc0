#pragma once

#include <cstring>

// Two doubles side by side. Each operation works on the two lanes separately and rounds as the single
// operation would, so a pair computes two independent values bit for bit as two scalars do.
typedef double Pair __attribute__((vector_size(16)));

inline Pair LoadPair(const double* p)
{
  Pair v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

inline void StorePair(double* p, Pair v)
{
  std::memcpy(p, &v, sizeof v);
}

inline Pair Splat(double v)
{
  return Pair{v, v};
}

// LimitInput and LimitOutput of Saturate.h on both lanes.
inline Pair LimitInput(Pair v)
{
  const Pair one = Splat(1.0), minusOne = Splat(-1.0);
  const Pair low = v < one ? v : one;
  return low > minusOne ? low : minusOne;
}

inline Pair LimitOutput(Pair u)
{
  const Pair one = Splat(1.0), minusOne = Splat(-1.0);
  const Pair high = u > minusOne ? u : minusOne;
  return high < one ? high : one;
}
