/*
 * Checks that ProcessingValues starts at its mapped defaults and that each setter turns its
 * parameter unit into the stored value while leaving every other field unchanged. Snapshot copies
 * all settable fields. MoveAwayFromStart first sets non-default values, so a stray write to
 * another field changes the comparison. Doubles are compared bitwise, so signed zeros count.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

#include "DspTestUtil.h"
#include "ProcessingValues.h"
#include "SignalPath.h"

using namespace vornix::dsp;

namespace
{
// A plain copy of every value the setters may write.
struct Snapshot
{
  double mDrive, mInputGain, mOutputGain, mShapeDB, mMix;
  int32_t mActive, mOversampling, mLatencySamples;

  explicit Snapshot(const ProcessingValues& v)
    : mDrive(v.mDrive)
    , mInputGain(v.mInputGain)
    , mOutputGain(v.mOutputGain)
    , mShapeDB(v.mShapeDB)
    , mMix(v.mMix)
    , mActive(v.mActive)
    , mOversampling(v.mOversampling)
    , mLatencySamples(v.mLatencySamples)
  {
  }
};

void ExpectEqual(const Snapshot& a, const Snapshot& b)
{
  // Doubles are compared bit for bit, so +0.0 and -0.0 differ; the integers are compared by value.
  EXPECT_EQ(Bits(a.mDrive), Bits(b.mDrive));
  EXPECT_EQ(Bits(a.mInputGain), Bits(b.mInputGain));
  EXPECT_EQ(Bits(a.mOutputGain), Bits(b.mOutputGain));
  EXPECT_EQ(Bits(a.mShapeDB), Bits(b.mShapeDB));
  EXPECT_EQ(Bits(a.mMix), Bits(b.mMix));
  EXPECT_EQ(a.mActive, b.mActive);
  EXPECT_EQ(a.mOversampling, b.mOversampling);
  EXPECT_EQ(a.mLatencySamples, b.mLatencySamples);
}

// Values set away from the starting ones, so that a stray write shows.
void MoveAwayFromStart(ProcessingValues& v)
{
  v.SetDrive(42.0);
  v.SetInputGain(-5.0);
  v.SetOutputGain(9.0);
  v.SetShape(55.0);
  v.SetMix(25.0);
  v.SetOversampling(true);
  v.SetBypass(true);
}
} // namespace

TEST(ProcessingValues, StartAtTheMappedDefaults)
{
  const ProcessingValues v;
  EXPECT_EQ(kDcOffset, 1e-15);
  // Drive is stored as the parameter plus 0.1, so a parameter of 0 gives 0.1. A gain of 0 dB gives
  // 10^(0/20) = 1.
  EXPECT_EQ(v.mDrive, 0.1);
  EXPECT_EQ(v.mInputGain, 1.0);
  EXPECT_EQ(v.mOutputGain, 1.0);
  // Bitwise, so the default shape must be +0.0 and not -0.0.
  EXPECT_EQ(Bits(v.mShapeDB), Bits(0.0));
  EXPECT_EQ(v.mMix, 1.0);
  EXPECT_EQ(v.mActive, 1);
  EXPECT_EQ(v.mOversampling, 0);
  EXPECT_EQ(v.mLatencySamples, 0);
}

// Each setter changes exactly its own value. The expectations are written as decimals: several of them
// (3 / 10, 35 / 100, 10^(7 / 20)) differ from the product with 0.1, 0.01 or 0.05 in the last bit.
TEST(ProcessingValues, ContinuousSettersMapByTheirFormulas)
{
  struct Case
  {
    // Member pointers to a setter and to the matching Snapshot field let one loop cover every
    // continuous setter.
    void (ProcessingValues::*mSetter)(double);
    double mValue;
    double Snapshot::*mField;
    double mExpected;
  };
  using PV = ProcessingValues;
  // Drive adds 0.1 (100 gives 100.1). Gains map dB to 10^(dB/20), so -24 gives 10^-1.2 ≈ 0.063.
  // Shape divides by 10 (3 gives 0.3) and mix divides by 100 (35 gives 0.35).
  const Case cases[] = {
      {&PV::SetDrive, 0.0, &Snapshot::mDrive, 0.1},
      {&PV::SetDrive, 100.0, &Snapshot::mDrive, 100.1},
      {&PV::SetInputGain, -24.0, &Snapshot::mInputGain, std::pow(10.0, -1.2)},
      {&PV::SetInputGain, 24.0, &Snapshot::mInputGain, std::pow(10.0, 1.2)},
      {&PV::SetInputGain, 0.0, &Snapshot::mInputGain, 1.0},
      {&PV::SetInputGain, 7.0, &Snapshot::mInputGain, std::pow(10.0, 0.35)},
      {&PV::SetOutputGain, -24.0, &Snapshot::mOutputGain, std::pow(10.0, -1.2)},
      {&PV::SetOutputGain, 7.0, &Snapshot::mOutputGain, std::pow(10.0, 0.35)},
      {&PV::SetShape, 3.0, &Snapshot::mShapeDB, 0.3},
      {&PV::SetShape, 100.0, &Snapshot::mShapeDB, 10.0},
      {&PV::SetMix, 35.0, &Snapshot::mMix, 0.35},
      {&PV::SetMix, 0.0, &Snapshot::mMix, 0.0},
  };
  // 3.0 × 0.1 rounds to 0.30000000000000004, so these cases reject a setter that multiplies by a
  // reciprocal.
  static_assert(3.0 * 0.1 != 0.3 && 35.0 * 0.01 != 0.35, "cases must tell division from multiplication");
  ASSERT_NE(std::pow(10.0, 0.35), std::pow(10.0, 7.0 * 0.05));

  for (const Case& c : cases)
  {
    SCOPED_TRACE(testing::Message() << "case " << (&c - cases) << " value " << c.mValue);
    auto v = std::make_unique<ProcessingValues>();
    MoveAwayFromStart(*v);
    Snapshot expected(*v);
    // Only the field under test differs from the values before the call.
    expected.*c.mField = c.mExpected;
    ((*v).*c.mSetter)(c.mValue);
    ExpectEqual(Snapshot(*v), expected);
  }
}

// Oversampling sets the factor and the latency together; Bypass sets the active flag; nothing else moves.
TEST(ProcessingValues, SwitchSettersSetTheirPairOrFlagOnly)
{
  struct Case
  {
    void (ProcessingValues::*mSetter)(bool);
    bool mOn;
    int32_t mOversampling, mLatency, mActive;
  };
  using PV = ProcessingValues;
  // Oversampling on sets a factor of 2 and 64 samples of latency. Bypass on clears the active
  // flag.
  const Case cases[] = {
      {&PV::SetOversampling, true, 2, 64, 1},
      {&PV::SetOversampling, false, 0, 0, 1},
      {&PV::SetBypass, true, 0, 0, 0},
      {&PV::SetBypass, false, 0, 0, 1},
  };
  for (const Case& c : cases)
    for (bool prior : {false, true})
    {
      SCOPED_TRACE(testing::Message() << "case " << (&c - cases) << " prior " << prior);
      ProcessingValues v;
      // A non-default shape, so a switch setter that wrote to it would show.
      v.SetShape(55.0);
      (v.*c.mSetter)(prior);
      Snapshot expected(v);
      (v.*c.mSetter)(c.mOn);
      expected.mOversampling = c.mOversampling;
      expected.mLatencySamples = c.mLatency;
      expected.mActive = c.mActive;
      ExpectEqual(Snapshot(v), expected);
    }
}
