#include "Equaliser.h"

#include <cmath>

namespace vornix::dsp
{
namespace
{
constexpr double kLowShelfHz = 100.0;
constexpr double kMidCutHz = 300.0;
constexpr double kHighShelfHz = 8000.0;
constexpr double kShelfQ = 0.404;
constexpr double kMidCutQ = 0.505;

struct StageDesign
{
  int32_t mType;
  double mHz;
  double mQ;
  bool mCut; // lowered by the Shape amount rather than raised
};
constexpr StageDesign kStageDesigns[Equaliser::kStages] = {{kLowShelf, kLowShelfHz, kShelfQ, false},
                                                           {kPeak, kMidCutHz, kMidCutQ, true},
                                                           {kHighShelf, kHighShelfHz, kShelfQ, false}};

// Gives `to` the design of `from`; its state words stay.
void CopyDesign(const BiquadFilter& from, BiquadFilter& to)
{
  to.mType = from.mType;
  to.mA0 = from.mA0;
  to.mA1 = from.mA1;
  to.mA2 = from.mA2;
  to.mB1 = from.mB1;
  to.mB2 = from.mB2;
  to.mFc = from.mFc;
  to.mQ = from.mQ;
  to.mGainDB = from.mGainDB;
}
} // namespace

void Equaliser::DesignStages(EqualiserFilters& left, EqualiserFilters& right, double sampleRate,
                             double shapeDB)
{
  // A stage whose corner is at or above half the sample rate (possible at 16 kHz and below), or any stage
  // at a rate that is not a positive finite number, is left flat: the design would be unstable or
  // meaningless there.
  const bool usableRate = sampleRate > 0.0 && std::isfinite(sampleRate);
  for (int k = 0; k < kStages; ++k)
  {
    const StageDesign& d = kStageDesigns[k];
    BiquadFilter& l = left.*kStageFilters[k];
    BiquadFilter& r = right.*kStageFilters[k];
    // -shapeDB inverts the sign bit: Shape 0 gives the mid cut -0.0 dB, a flat boost.
    if (usableRate && 2.0 * d.mHz < sampleRate)
      l.SetAll(d.mType, d.mHz / sampleRate, d.mQ, d.mCut ? -shapeDB : shapeDB);
    else
      l.SetPassThrough();
    CopyDesign(l, r);
    mStages[k] = StageCoefficients{Pair{l.mA0, r.mA0}, Pair{l.mA1, r.mA1}, Pair{l.mA2, r.mA2},
                                   Pair{l.mB1, r.mB1}, Pair{l.mB2, r.mB2}};
  }
  mDesigned = true;
  mRateBits = BitPattern(sampleRate);
  mShapeBits = BitPattern(shapeDB);
}
} // namespace vornix::dsp
