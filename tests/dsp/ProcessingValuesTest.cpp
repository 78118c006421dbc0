#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

#include "DspTestUtil.h"
#include "ParamIds.h"
#include "ProcessingValues.h"

namespace
{
const double kNan = std::numeric_limits<double>::quiet_NaN();

// A plain copy of every value the hook may write.
struct Snapshot
{
  double mDcOffset, mDrive, mInputGain, mOutputGain, mShapeDB, mMix;
  int32_t mActive, mOversampling, mLatencySamples;

  explicit Snapshot(const ProcessingValues& v)
    : mDcOffset(v.mDcOffset)
    , mDrive(v.mDrive)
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
  EXPECT_EQ(Bits(a.mDcOffset), Bits(b.mDcOffset));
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
  v.OnParamChange(kDrive, 42.0);
  v.OnParamChange(kInput, -5.0);
  v.OnParamChange(kOutput, 9.0);
  v.OnParamChange(kShape, 55.0);
  v.OnParamChange(kMix, 25.0);
  v.OnParamChange(kOversampling, 1.0);
  v.OnParamChange(kBypass, 1.0);
}
} // namespace

TEST(ProcessingValues, StartAtTheMappedDefaults)
{
  const ProcessingValues v;
  EXPECT_EQ(v.mDcOffset, 1e-15);
  EXPECT_EQ(v.mDrive, 0.1);
  EXPECT_EQ(v.mInputGain, 1.0);
  EXPECT_EQ(v.mOutputGain, 1.0);
  EXPECT_EQ(Bits(v.mShapeDB), Bits(0.0));
  EXPECT_EQ(v.mMix, 1.0);
  EXPECT_EQ(v.mActive, 1);
  EXPECT_EQ(v.mOversampling, 0);
  EXPECT_EQ(v.mLatencySamples, 0);
}

// Each row changes exactly its own value. The expectations are written as decimals: several of them
// (3 / 10, 35 / 100, 10^(7 / 20)) differ from the product with 0.1, 0.01 or 0.05 in the last bit.
TEST(ProcessingValues, ContinuousParametersMapByTheirFormulas)
{
  struct Case
  {
    int mIdx;
    double mValue;
    double Snapshot::*mField;
    double mExpected;
  };
  const Case cases[] = {
      {kDrive, 0.0, &Snapshot::mDrive, 0.1},
      {kDrive, 100.0, &Snapshot::mDrive, 100.1},
      {kInput, -24.0, &Snapshot::mInputGain, std::pow(10.0, -1.2)},
      {kInput, 24.0, &Snapshot::mInputGain, std::pow(10.0, 1.2)},
      {kInput, 0.0, &Snapshot::mInputGain, 1.0},
      {kInput, 7.0, &Snapshot::mInputGain, std::pow(10.0, 0.35)},
      {kOutput, -24.0, &Snapshot::mOutputGain, std::pow(10.0, -1.2)},
      {kOutput, 7.0, &Snapshot::mOutputGain, std::pow(10.0, 0.35)},
      {kShape, 3.0, &Snapshot::mShapeDB, 0.3},
      {kShape, 100.0, &Snapshot::mShapeDB, 10.0},
      {kMix, 35.0, &Snapshot::mMix, 0.35},
      {kMix, 0.0, &Snapshot::mMix, 0.0},
  };
  static_assert(3.0 * 0.1 != 0.3 && 35.0 * 0.01 != 0.35, "cases must tell division from multiplication");
  ASSERT_NE(std::pow(10.0, 0.35), std::pow(10.0, 7.0 * 0.05));

  for (const Case& c : cases)
  {
    SCOPED_TRACE(testing::Message() << "index " << c.mIdx << " value " << c.mValue);
    auto v = std::make_unique<ProcessingValues>();
    MoveAwayFromStart(*v);
    Snapshot expected(*v);
    expected.*c.mField = c.mExpected;
    v->OnParamChange(c.mIdx, c.mValue);
    ExpectEqual(Snapshot(*v), expected);
  }
}

// Oversampling and Bypass truncate toward zero; only 0 and 1 count, anything else changes nothing.
TEST(ProcessingValues, SwitchParametersTruncateAndIgnoreOtherValues)
{
  struct Case
  {
    int mIdx;
    double mPrior; // value set first
    double mValue;
    int32_t mOversampling, mLatency, mActive;
  };
  const Case cases[] = {
      {kOversampling, 0.0, 1.0, 2, 64, 1},
      {kOversampling, 0.0, 1.5, 2, 64, 1},
      {kOversampling, 1.0, 0.0, 0, 0, 1},
      {kOversampling, 1.0, 0.5, 0, 0, 1},
      {kOversampling, 1.0, -0.5, 0, 0, 1},
      {kOversampling, 0.0, 2.0, 0, 0, 1},
      {kOversampling, 1.0, 2.0, 2, 64, 1},
      {kOversampling, 1.0, -1.0, 2, 64, 1},
      {kOversampling, 1.0, kNan, 2, 64, 1},
      {kOversampling, 0.0, kNan, 0, 0, 1},
      {kOversampling, 1.0, 4294967296.0, 2, 64, 1}, // 2^32: wraps to 0 if narrowed through 64 bits
      {kOversampling, 0.0, 4294967297.0, 0, 0, 1},  // 2^32 + 1: would wrap to 1
      {kOversampling, 1.0, -std::numeric_limits<double>::infinity(), 2, 64, 1},
      {kBypass, 0.0, 1.0, 0, 0, 0},
      {kBypass, 1.0, 0.0, 0, 0, 1},
      {kBypass, 1.0, 0.5, 0, 0, 1},
      {kBypass, 1.0, 1.9, 0, 0, 0},
      {kBypass, 1.0, 2.0, 0, 0, 0},
      {kBypass, 1.0, kNan, 0, 0, 0},
      {kBypass, 0.0, kNan, 0, 0, 1},
      {kBypass, 1.0, 4294967296.0, 0, 0, 0},
  };
  for (const Case& c : cases)
  {
    SCOPED_TRACE(testing::Message() << "index " << c.mIdx << " prior " << c.mPrior << " value " << c.mValue);
    ProcessingValues v;
    v.OnParamChange(c.mIdx, c.mPrior);
    const Snapshot before(v);
    v.OnParamChange(c.mIdx, c.mValue);
    Snapshot expected = before;
    expected.mOversampling = c.mOversampling;
    expected.mLatencySamples = c.mLatency;
    expected.mActive = c.mActive;
    ExpectEqual(Snapshot(v), expected);
  }
}

TEST(ProcessingValues, UnknownIndexChangesNothing)
{
  for (int idx : {static_cast<int>(kNumParams), -1, 100, std::numeric_limits<int>::min()})
  {
    SCOPED_TRACE(idx);
    ProcessingValues v;
    MoveAwayFromStart(v);
    const Snapshot before(v);
    for (double value : {0.0, 1.0, 50.0})
      v.OnParamChange(idx, value);
    ExpectEqual(Snapshot(v), before);
  }
}
