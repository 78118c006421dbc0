#pragma once

#include <emmintrin.h>

#include <cstring>

namespace vornix::dsp
{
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

// MinWith and MaxWith of Saturate.h on both lanes: minpd and maxpd return their second operand unless the
// first compares below (above) it, which is exactly v < limit ? v : limit (v > limit ? v : limit), NaN and
// signed zeros included; the compiler keeps their operand order.
inline Pair MinWith(Pair v, double limit)
{
  return _mm_min_pd(v, Splat(limit));
}

inline Pair MaxWith(Pair v, double limit)
{
  return _mm_max_pd(v, Splat(limit));
}

// Rounds both lanes to single precision and back.
inline Pair RoundToFloat(Pair v)
{
  return _mm_cvtps_pd(_mm_cvtpd_ps(v));
}
} // namespace vornix::dsp
