/*
 * Checks BiquadFilter's design and per-sample step against exact values, symmetries,
 * frequency-response targets and the model::Biquad reference. Coefficients and state words are
 * read straight from the filter's public fields. Bits compares them, so signed zeros and NaN
 * payloads count as different. Designed gives a freshly built, freshly designed filter that serves
 * as the expected result for the constructor and the setters. Excite makes the state non-zero, so
 * a setter that cleared it would show.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <limits>
#include <string>
#include <vector>

#include "BiquadFilter.h"
#include "DspTestUtil.h"
#include "ReferenceModel.h"

using namespace vornix::dsp;

namespace
{
constexpr double kPi = 3.141592653589793;

// A plain copy of the five coefficients, so that a filter can be compared with another filter or
// with a hand-written set.
struct Coeffs
{
  double mA0, mA1, mA2, mB1, mB2;
};

Coeffs CoeffsOf(const BiquadFilter& f)
{
  return {f.mA0, f.mA1, f.mA2, f.mB1, f.mB2};
}

// EXPECT rather than ASSERT, so a mismatch in one coefficient still reports the other four.
void ExpectSameBits(const Coeffs& a, const Coeffs& b)
{
  EXPECT_EQ(Bits(a.mA0), Bits(b.mA0));
  EXPECT_EQ(Bits(a.mA1), Bits(b.mA1));
  EXPECT_EQ(Bits(a.mA2), Bits(b.mA2));
  EXPECT_EQ(Bits(a.mB1), Bits(b.mB1));
  EXPECT_EQ(Bits(a.mB2), Bits(b.mB2));
}

// Evaluates H(z) = (a0 + a1 z^-1 + a2 z^-2) / (1 + b1 z^-1 + b2 z^-2), with the b terms added as
// the step subtracts them. At z = 1 this is (a0 + a1 + a2) / (1 + b1 + b2).
std::complex<double> Response(const BiquadFilter& f, std::complex<double> z)
{
  const std::complex<double> zi = 1.0 / z;
  return (f.mA0 + f.mA1 * zi + f.mA2 * zi * zi) / (1.0 + f.mB1 * zi + f.mB2 * zi * zi);
}

// SetAll on a default filter, with silent state, as the reference for what any design path must
// produce.
BiquadFilter Designed(int32_t type, double fc, double q, double gainDB)
{
  BiquadFilter f;
  f.SetAll(type, fc, q, gainDB);
  return f;
}

// Feeds a few samples so that both state words are non-zero.
void Excite(BiquadFilter& f)
{
  for (double x : {1.0, -0.5, 0.25, 0.75})
    f.Process(x);
}
} // namespace

// The stored fields name a low-pass at fc 0.5, yet Process returns its input and leaves both state
// words at zero, even for 1e300. So the default coefficients are a pass-through set, not a design
// from those fields.
TEST(BiquadFilter, DefaultIsPassThroughWithSilentState)
{
  BiquadFilter f;
  EXPECT_EQ(f.mType, kLowPass);
  EXPECT_EQ(f.mFc, 0.5);
  EXPECT_EQ(f.mQ, 0.707);
  EXPECT_EQ(f.mGainDB, 0.0);
  // Compared by value: -0.0 comes out as +0.0 (x * 1 + 0.0).
  for (double x : {0.3, -1.0, 1e300, -0.0, 4.9e-324, 12345.678})
  {
    EXPECT_EQ(f.Process(x), x);
    EXPECT_EQ(f.mZ1, 0.0);
    EXPECT_EQ(f.mZ2, 0.0);
  }
}

TEST(BiquadFilter, FourArgumentConstructorDesignsWithSilentState)
{
  // The constructor must produce bit for bit what SetAll produces on a default filter.
  const BiquadFilter f(kPeak, 0.02, 0.9, 4.5);
  ExpectSameBits(CoeffsOf(f), CoeffsOf(Designed(kPeak, 0.02, 0.9, 4.5)));
  EXPECT_EQ(f.mZ1, 0.0);
  EXPECT_EQ(f.mZ2, 0.0);

  // An unknown code designs nothing: the coefficients stay the pass-through set.
  ExpectSameBits(CoeffsOf(BiquadFilter(7, 0.02, 0.9, 4.5)), CoeffsOf(BiquadFilter()));
}

// At fc = 0 (K = 0) every design is exact: b1 = -2, b2 = 1 and the numerators below.
TEST(BiquadFilter, CoefficientsAtZeroFrequency)
{
  // One expected numerator per type; every type shares b1 = -2 and b2 = 1 at K = 0.
  struct Case
  {
    int32_t mType;
    double mA0, mA1, mA2; // for V = 1; the high shelf scales by V
  };
  // The band-pass a2 is -0.0, and Bits tells it from +0.0.
  const Case cases[] = {
      {kLowPass, 0.0, 0.0, 0.0},    {kHighPass, 1.0, -2.0, 1.0}, {kBandPass, 0.0, 0.0, -0.0},
      {kNotch, 1.0, -2.0, 1.0},     {kPeak, 1.0, -2.0, 1.0},     {kLowShelf, 1.0, -2.0, 1.0},
      {kHighShelf, 1.0, -2.0, 1.0},
  };
  for (double gainDB : {0.0, 6.0})
  {
    // For 6 dB v is about 1.995. Scaling 1, -2 and 1 by v is exact, so the high-shelf expectations
    // can still be compared bitwise.
    const double v = std::pow(10.0, gainDB / 20.0);
    for (const Case& c : cases)
    {
      SCOPED_TRACE(testing::Message() << "type " << c.mType << " gain " << gainDB);
      const double scale = c.mType == kHighShelf ? v : 1.0;
      ExpectSameBits(CoeffsOf(Designed(c.mType, 0.0, 0.707, gainDB)),
                     {c.mA0 * scale, c.mA1 * scale, c.mA2 * scale, -2.0, 1.0});
    }
  }
}

// A zero gain of either sign is a boost of nothing: numerator and denominator are the same triple.
TEST(BiquadFilter, ZeroGainOfEitherSignIsFlat)
{
  for (int32_t type : {kPeak, kLowShelf, kHighShelf})
    for (double gainDB : {0.0, -0.0})
    {
      SCOPED_TRACE(testing::Message() << "type " << type << " gain " << gainDB);
      // fc is 1000 / 48000, about 0.0208.
      const BiquadFilter f = Designed(type, 1000.0 / 48000.0, 0.505, gainDB);
      EXPECT_EQ(Bits(f.mA1), Bits(f.mB1));
      EXPECT_EQ(Bits(f.mA2), Bits(f.mB2));
      // a0 may land one ulp below 1, as a value times a rounded reciprocal of itself can.
      EXPECT_TRUE(f.mA0 == 1.0 || f.mA0 == std::nextafter(1.0, 0.0)) << f.mA0;
    }
}

// A cut has the boost's triples exchanged: cut = F / G0 and G / G0 against boost = G / F0 and F / F0.
TEST(BiquadFilter, CutExchangesTheBoostTriples)
{
  for (int32_t type : {kPeak, kLowShelf, kHighShelf})
  {
    SCOPED_TRACE(testing::Message() << "type " << type);
    const BiquadFilter boost = Designed(type, 2000.0 / 48000.0, 0.404, 7.5);
    const BiquadFilter cut = Designed(type, 2000.0 / 48000.0, 0.404, -7.5);
    // With boost a0 = G0/F0, the cut's F0/G0 is 1/g0, and its F1/G0 is boost b1 (F1/F0) divided by
    // g0.
    const double g0 = boost.mA0; // G0 / F0
    // The cut divides in a different order, so the match is near rather than bitwise.
    const double tol = 1e-13;
    EXPECT_NEAR(cut.mA0, 1.0 / g0, tol);
    EXPECT_NEAR(cut.mA1, boost.mB1 / g0, tol);
    EXPECT_NEAR(cut.mA2, boost.mB2 / g0, tol);
    EXPECT_NEAR(cut.mB1, boost.mA1 / g0, tol);
    EXPECT_NEAR(cut.mB2, boost.mA2 / g0, tol);
  }
}

class BiquadResponse : public testing::TestWithParam<double>
{
};

// Gains at z = 1 (0 Hz), z = -1 (half the rate) and, for the peak, at its centre frequency.
TEST_P(BiquadResponse, ShelvesAndPeakReachTheirGain)
{
  const double gainDB = GetParam();
  // 6 dB gives v ≈ 1.995 and -6 dB gives v ≈ 0.501.
  const double v = std::pow(10.0, gainDB / 20.0); // below 1 for a cut
  const double fc = 1000.0 / 48000.0;
  const double tol = 1e-9;

  const BiquadFilter low = Designed(kLowShelf, fc, 0.404, gainDB);
  EXPECT_NEAR(std::abs(Response(low, 1.0) - v), 0.0, tol);
  EXPECT_NEAR(std::abs(Response(low, -1.0) - 1.0), 0.0, tol);

  const BiquadFilter high = Designed(kHighShelf, fc, 0.404, gainDB);
  EXPECT_NEAR(std::abs(Response(high, 1.0) - 1.0), 0.0, tol);
  EXPECT_NEAR(std::abs(Response(high, -1.0) - v), 0.0, tol);

  const BiquadFilter peak = Designed(kPeak, fc, 0.505, gainDB);
  EXPECT_NEAR(std::abs(Response(peak, 1.0) - 1.0), 0.0, tol);
  EXPECT_NEAR(std::abs(Response(peak, -1.0) - 1.0), 0.0, tol);
  // The magnitude on the unit circle at angle 2π·fc must equal v.
  EXPECT_NEAR(std::abs(Response(peak, std::polar(1.0, 2.0 * kPi * fc))), v, tol);
}

INSTANTIATE_TEST_SUITE_P(BoostAndCut, BiquadResponse, testing::Values(6.0, -6.0, 12.5, -12.5),
                         [](const testing::TestParamInfo<double>& info)
                         {
                           // Names such as Boost60Tenths or Cut125Tenths: 12.5 times 10 truncates
                           // to 125.
                           return std::string(info.param < 0.0 ? "Cut" : "Boost") +
                                  std::to_string(static_cast<int>(std::fabs(info.param) * 10.0)) + "Tenths";
                         });

TEST(BiquadFilter, UnknownCodeKeepsCoefficientsAndState)
{
  // Both codes lie outside the kLowPass..kHighShelf range.
  for (int32_t code : {7, -1})
  {
    SCOPED_TRACE(code);
    BiquadFilter f = Designed(kPeak, 0.05, 0.7, 3.0);
    // Non-zero state, so that any reset by SetAll would be seen.
    Excite(f);
    const Coeffs before = CoeffsOf(f);
    const double z1 = f.mZ1, z2 = f.mZ2;

    f.SetAll(code, 0.1, 2.0, -9.0);
    ExpectSameBits(CoeffsOf(f), before);
    EXPECT_EQ(Bits(f.mZ1), Bits(z1));
    EXPECT_EQ(Bits(f.mZ2), Bits(z2));
    // The fields still take the new values, even though nothing is designed from them.
    EXPECT_EQ(f.mType, code);
    EXPECT_EQ(f.mFc, 0.1);
    EXPECT_EQ(f.mQ, 2.0);
    EXPECT_EQ(f.mGainDB, -9.0);
  }
}

// Each setter stores its field, keeps the others and the state words, and designs as SetAll would.
TEST(BiquadFilter, SettersRedesignAndKeepState)
{
  // The steps run in order on one filter. Each expected tuple carries the fields left by the
  // earlier steps.
  struct Step
  {
    void (*mApply)(BiquadFilter&);
    int32_t mType;
    double mFc, mQ, mGainDB;
  };
  const Step steps[] = {
      {[](BiquadFilter& f) { f.SetAll(kLowShelf, 0.01, 0.404, 2.0); }, kLowShelf, 0.01, 0.404, 2.0},
      {[](BiquadFilter& f) { f.SetResponseType(kHighShelf); }, kHighShelf, 0.01, 0.404, 2.0},
      {[](BiquadFilter& f) { f.SetFrequency(0.2); }, kHighShelf, 0.2, 0.404, 2.0},
      {[](BiquadFilter& f) { f.SetQuality(1.5); }, kHighShelf, 0.2, 1.5, 2.0},
      {[](BiquadFilter& f) { f.SetGainDB(-4.0); }, kHighShelf, 0.2, 1.5, -4.0},
      {[](BiquadFilter& f) { f.SetResponseType(kNotch); }, kNotch, 0.2, 1.5, -4.0},
  };
  BiquadFilter f;
  for (const Step& s : steps)
  {
    SCOPED_TRACE(testing::Message() << "to type " << s.mType << " fc " << s.mFc << " q " << s.mQ);
    // Excited before every step, so the state kept across the setter is non-zero.
    Excite(f);
    const double z1 = f.mZ1, z2 = f.mZ2;
    s.mApply(f);
    EXPECT_EQ(Bits(f.mZ1), Bits(z1));
    EXPECT_EQ(Bits(f.mZ2), Bits(z2));
    EXPECT_EQ(f.mType, s.mType);
    EXPECT_EQ(f.mFc, s.mFc);
    EXPECT_EQ(f.mQ, s.mQ);
    EXPECT_EQ(f.mGainDB, s.mGainDB);
    ExpectSameBits(CoeffsOf(f), CoeffsOf(Designed(s.mType, s.mFc, s.mQ, s.mGainDB)));
  }
}

TEST(BiquadFilter, NanGainSpoilsOnlyTheGainTypes)
{
  const double nan = std::numeric_limits<double>::quiet_NaN();
  for (int32_t type = kLowPass; type <= kHighShelf; ++type)
  {
    SCOPED_TRACE(type);
    const BiquadFilter f = Designed(type, 0.05, 0.707, nan);
    // Only kPeak and the types after it read the gain. The rest must design exactly as with 0 dB.
    if (type >= kPeak)
    {
      for (double c : {f.mA0, f.mA1, f.mA2, f.mB1, f.mB2})
        EXPECT_TRUE(std::isnan(c));
    }
    else
    {
      ExpectSameBits(CoeffsOf(f), CoeffsOf(Designed(type, 0.05, 0.707, 0.0)));
    }
  }
}

// The step realises y[n] = a0 x[n] + a1 x[n-1] + a2 x[n-2] - b1 y[n-1] - b2 y[n-2].
TEST(BiquadFilter, StepFollowsTheDifferenceEquation)
{
  for (int32_t type = kLowPass; type <= kHighShelf; ++type)
  {
    SCOPED_TRACE(type);
    BiquadFilter f = Designed(type, 0.03, 0.8, 5.0);
    const std::vector<double> x = TestSignal(300, 48000.0, 440.0, 9000.0, 1.0);
    // The test keeps its own input and output history, so the check does not depend on how Process
    // stores its state.
    double x1 = 0.0, x2 = 0.0, y1 = 0.0, y2 = 0.0;
    for (double xn : x)
    {
      const double expected = f.mA0 * xn + f.mA1 * x1 + f.mA2 * x2 - f.mB1 * y1 - f.mB2 * y2;
      const double y = f.Process(xn);
      // The tolerance allows Process to group the same sum differently.
      ASSERT_NEAR(y, expected, 1e-12);
      x2 = x1;
      x1 = xn;
      y2 = y1;
      y1 = y;
    }
  }
}

// Design and step agree bit for bit with the model across the types and a spread of design values.
TEST(BiquadFilter, MatchesTheModelBitForBit)
{
  // 7 types × 4 fc × 3 q × 4 gains gives 336 designs, each run over 64 samples. fc 0.49 sits near
  // half the rate, and -0.0 tests how the sign of a zero gain is handled.
  const std::vector<double> x = TestSignal(64, 48000.0, 700.0, 15000.0, 0.9);
  for (int32_t type = kLowPass; type <= kHighShelf; ++type)
    for (double fc : {0.0005, 0.02, 0.2, 0.49})
      for (double q : {0.404, 0.707, 3.0})
        for (double gainDB : {-10.5, -0.0, 3.3, 24.0})
        {
          SCOPED_TRACE(testing::Message()
                       << "type " << type << " fc " << fc << " q " << q << " gain " << gainDB);
          BiquadFilter f;
          f.SetAll(type, fc, q, gainDB);
          model::Biquad m;
          m.Design(type, fc, q, gainDB);
          ExpectSameBits(CoeffsOf(f), {m.mA0, m.mA1, m.mA2, m.mB1, m.mB2});
          for (double xn : x)
            ASSERT_EQ(Bits(f.Process(xn)), Bits(m.Step(xn)));
        }
}
