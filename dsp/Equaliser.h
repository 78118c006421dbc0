#pragma once

#include <cstddef>
#include <cstdint>

#include "BiquadFilter.h"
#include "BitPattern.h"
#include "Pair.h"

namespace vornix::dsp
{
// One channel's equaliser: a 100 Hz low shelf and an 8 kHz high shelf raised and a 300 Hz band lowered by
// the Shape amount, in this order.
struct EqualiserFilters
{
  BiquadFilter mLowShelf;
  BiquadFilter mMidCut;
  BiquadFilter mHighShelf;
};

// The equaliser of both channels: designs the six filters, and keeps the coefficients of each stage of both
// channels side by side for the steps, which run both channels at once.
class Equaliser
{
public:
  static constexpr int kStages = 3;
  // The filter of each stage in a channel's equaliser, in the order of the path.
  static constexpr BiquadFilter EqualiserFilters::*kStageFilters[kStages] = {
      &EqualiserFilters::mLowShelf, &EqualiserFilters::mMidCut, &EqualiserFilters::mHighShelf};

  // One stage's coefficients of both channels side by side (left, right).
  struct StageCoefficients
  {
    Pair mA0, mA1, mA2, mB1, mB2;
  };

  // Designs the six filters for the sample rate and the Shape amount in dB, unless the last design had
  // the same bits of both; the state words stay.
  void Design(EqualiserFilters& left, EqualiserFilters& right, double sampleRate, double shapeDB)
  {
    if (__builtin_expect(
            mDesigned && mRateBits == BitPattern(sampleRate) && mShapeBits == BitPattern(shapeDB), 1))
      return;
    DesignStages(left, right, sampleRate, shapeDB);
  }

  // The equalised sample of one frame of both channels, stepping the filters' state words where they lie.
  Pair ProcessFrame(EqualiserFilters& left, EqualiserFilters& right, Pair s) const
  {
    static_assert(offsetof(BiquadFilter, mZ2) == offsetof(BiquadFilter, mZ1) + sizeof(double),
                  "the state words lie side by side");
    return Stages(s,
                  [&](int k, Pair e)
                  {
                    BiquadFilter& l = left.*kStageFilters[k];
                    BiquadFilter& r = right.*kStageFilters[k];
                    const Pair zl = LoadPair(&l.mZ1); // mZ1, mZ2
                    const Pair zr = LoadPair(&r.mZ1);
                    Pair z1 = __builtin_shufflevector(zl, zr, 0, 2);
                    Pair z2 = __builtin_shufflevector(zl, zr, 1, 3);
                    const Pair y = BiquadStep(e, mStages[k], z1, z2);
                    StorePair(&l.mZ1, __builtin_shufflevector(z1, z2, 0, 2));
                    StorePair(&r.mZ1, __builtin_shufflevector(z1, z2, 1, 3));
                    return y;
                  });
  }

  // The three stages of both channels over a run of frames: takes the filters' state words up, steps them
  // frame by frame and hands them back when it ends.
  class Run
  {
  public:
    Run(const Equaliser& equaliser, EqualiserFilters& left, EqualiserFilters& right)
      : mLeft(left)
      , mRight(right)
      , mStages{Take(equaliser, 0), Take(equaliser, 1), Take(equaliser, 2)}
    {
    }
    Run(const Run&) = delete;
    Run& operator=(const Run&) = delete;
    ~Run()
    {
      for (int k = 0; k < kStages; ++k)
      {
        BiquadFilter& l = mLeft.*kStageFilters[k];
        BiquadFilter& r = mRight.*kStageFilters[k];
        l.mZ1 = mStages[k].mZ1[0], r.mZ1 = mStages[k].mZ1[1];
        l.mZ2 = mStages[k].mZ2[0], r.mZ2 = mStages[k].mZ2[1];
      }
    }

    // The equalised sample of one frame of both channels.
    Pair Process(Pair s)
    {
      return Stages(s, [this](int k, Pair e)
                    { return BiquadStep(e, mStages[k].mC, mStages[k].mZ1, mStages[k].mZ2); });
    }

  private:
    struct Stage
    {
      const StageCoefficients& mC;
      Pair mZ1, mZ2;
    };
    Stage Take(const Equaliser& equaliser, int k) const
    {
      const BiquadFilter& l = mLeft.*kStageFilters[k];
      const BiquadFilter& r = mRight.*kStageFilters[k];
      return Stage{equaliser.mStages[k], Pair{l.mZ1, r.mZ1}, Pair{l.mZ2, r.mZ2}};
    }

    EqualiserFilters& mLeft;
    EqualiserFilters& mRight;
    Stage mStages[kStages];
  };

private:
  // The three stages in turn, step(k, e) stepping stage k of both channels: each stage's input and the last
  // stage's output rounded to single precision.
  template <typename Step>
  static Pair Stages(Pair s, Step step)
  {
    Pair e = RoundToFloat(s);
    for (int k = 0; k < kStages; ++k)
      e = RoundToFloat(step(k, e));
    return e;
  }

  void DesignStages(EqualiserFilters& left, EqualiserFilters& right, double sampleRate, double shapeDB);

  StageCoefficients mStages[kStages] = {};
  bool mDesigned = false;
  uint64_t mRateBits = 0;
  uint64_t mShapeBits = 0;
};
} // namespace vornix::dsp
