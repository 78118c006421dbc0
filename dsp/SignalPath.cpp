#include "SignalPath.h"

#include <cmath>
#include <cstring>

#include "Pair.h"
#include "Saturate.h"

namespace
{
constexpr auto kRelaxed = std::memory_order_relaxed;
constexpr double kPi = 3.141592653589793;
constexpr double kLowShelfHz = 100.0;
constexpr double kMidCutHz = 300.0;
constexpr double kHighShelfHz = 8000.0;
constexpr double kShelfQ = 0.404;
constexpr double kMidCutQ = 0.505;

// Rounds to single precision and back.
inline double F(double v)
{
  return static_cast<double>(static_cast<float>(v));
}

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

// Designs one equaliser stage of every channel. A stage whose corner is at or above half the sample rate
// (possible at 16 kHz and below), or any stage at a rate that is not a positive finite number, is left
// flat: the design would be unstable or meaningless there.
void DesignStage(ChannelState (&channels)[kNumChannels], BiquadFilter ChannelState::*stage, int32_t type,
                 double hz, double q, double gainDB, double sampleRate)
{
  BiquadFilter& first = channels[0].*stage;
  const bool usableRate = sampleRate > 0.0 && std::isfinite(sampleRate);
  if (usableRate && 2.0 * hz < sampleRate)
    first.SetAll(type, hz / sampleRate, q, gainDB);
  else
    first.SetPassThrough();
  for (int c = 1; c < kNumChannels; ++c)
    CopyDesign(first, channels[c].*stage);
}
} // namespace

SignalPath::SignalPath()
{
  // Keys that differ from the starting values' bits, so that the first derivation runs.
  const double drive = mValues.mDrive.load(kRelaxed);
  const double shapeDB = mValues.mShapeDB.load(kRelaxed);
  mDerived.mFrameDrive = ~Bits(drive);
  mDerived.mFrameShape = ~Bits(shapeDB);
  DeriveBlockValues(drive);
  DeriveDriveValues(drive);
  DeriveShapeValue(shapeDB);
}

void SignalPath::DeriveBlockValues(double drive)
{
  mDerived.mAngle = (drive / 200.0) * kPi;
  mDerived.mSinAngle = std::sin(mDerived.mAngle);
  mDerived.mAngleDrive = Bits(drive);
}

void SignalPath::DeriveDriveValues(double drive)
{
  mDerived.mG = drive / 10.0;
  mDerived.mP1 = std::pow(10.0, (drive / 30.0) / 20.0);
  mDerived.mFrameDrive = Bits(drive);
}

void SignalPath::DeriveShapeValue(double shapeDB)
{
  mDerived.mP2 = std::pow(10.0, (shapeDB / 3.0) / 20.0);
  mDerived.mFrameShape = Bits(shapeDB);
}

void SignalPath::DesignEqualiser(double sampleRate, double shapeDB)
{
  Derived& dv = mDerived;
  if (dv.mEqualiserDesigned && dv.mEqualiserRate == Bits(sampleRate) && dv.mEqualiserShape == Bits(shapeDB))
    return;
  // -shapeDB inverts the sign bit: Shape 0 gives the peak filters -0.0 dB, a flat boost.
  DesignStage(mChannels, &ChannelState::mLowShelf, kLowShelf, kLowShelfHz, kShelfQ, shapeDB, sampleRate);
  DesignStage(mChannels, &ChannelState::mMidCut, kPeak, kMidCutHz, kMidCutQ, -shapeDB, sampleRate);
  DesignStage(mChannels, &ChannelState::mHighShelf, kHighShelf, kHighShelfHz, kShelfQ, shapeDB, sampleRate);
  dv.mEqualiserDesigned = true;
  dv.mEqualiserRate = Bits(sampleRate);
  dv.mEqualiserShape = Bits(shapeDB);
}

void SignalPath::ReadRunValues(int n)
{
  // Every value is read afresh each frame, so a change made during the block is heard from the next frame;
  // both channels of a frame use the same values.
  const ProcessingValues& pv = mValues;
  RunValues& rv = mRunValues;
  for (int i = 0; i < n; ++i)
  {
    DeriveFrameValues(pv.mDrive.load(kRelaxed), pv.mShapeDB.load(kRelaxed));
    rv.mInputGain[i] = pv.mInputGain.load(kRelaxed);
    rv.mOutputGain[i] = pv.mOutputGain.load(kRelaxed);
    rv.mMix[i] = pv.mMix.load(kRelaxed);
    rv.mG[i] = mDerived.mG;
    rv.mP1[i] = mDerived.mP1;
    rv.mP2[i] = mDerived.mP2;
    rv.mOversampling[i] = pv.mOversampling.load(kRelaxed);
    rv.mActive[i] = pv.mActive.load(kRelaxed) != 0;
  }
}

// The curve at the base rate for frames from..to-1 of channel c's run; the dry sample is the input.
void SignalPath::CurveAtBaseRate(int c, int from, int to)
{
  const RunValues& rv = mRunValues;
  RunSamples& rs = mRunSamples;
  const double* x = rs.mX[c];
  double* curve = rs.mCurve[c];
  double* dry = rs.mDry[c];
  const double angle = mDerived.mAngle;
  const double sinAngle = mDerived.mSinAngle;
  int i = from;
  for (; i + 2 <= to; i += 2)
    StorePair(rs.mA + i, LimitInput(((Splat(kDcOffset) + LoadPair(x + i)) * LoadPair(rv.mInputGain + i)) *
                                    LoadPair(rv.mG + i)) *
                             Splat(angle));
  for (; i < to; ++i)
    rs.mA[i] = LimitInput(((kDcOffset + x[i]) * rv.mInputGain[i]) * rv.mG[i]) * angle;
  for (i = from; i < to; ++i)
    rs.mA[i] = std::sin(rs.mA[i]);
  for (i = from; i + 2 <= to; i += 2)
  {
    StorePair(curve + i, LimitOutput(LoadPair(rs.mA + i) / Splat(sinAngle)));
    StorePair(dry + i, LoadPair(x + i));
  }
  for (; i < to; ++i)
  {
    curve[i] = LimitOutput(rs.mA[i] / sinAngle);
    dry[i] = x[i];
  }
}

// The curve at twice the rate for frames from..to-1 of channel c's run: each frame's sample and a zero
// through the interpolation filter, both through the curve, both into the decimation filter, whose first
// result is kept; the dry sample comes through the delay.
void SignalPath::CurveOversampled(int c, int from, int to)
{
  const RunValues& rv = mRunValues;
  RunSamples& rs = mRunSamples;
  ChannelState& ch = mChannels[c];
  const double* x = rs.mX[c];
  double* dry = rs.mDry[c];
  const double angle = mDerived.mAngle;
  const double sinAngle = mDerived.mSinAngle;
  const int n = to - from;
  double* d = dry; // the driven input, until the dry samples take its place
  for (int i = from; i < to; ++i)
    d[i] = ((kDcOffset + x[i]) * rv.mInputGain[i]) * rv.mG[i];
  ch.mUpFir.InterpolateRun(d + from, n, rs.mA + from, rs.mB + from);
  for (int i = from; i < to; ++i)
  {
    rs.mA[i] = LimitInput(2.0 * rs.mA[i]) * angle;
    rs.mB[i] = LimitInput(2.0 * rs.mB[i]) * angle;
  }
  for (int i = from; i < to; ++i)
  {
    rs.mA[i] = std::sin(rs.mA[i]);
    rs.mB[i] = std::sin(rs.mB[i]);
  }
  for (int i = from; i < to; ++i)
  {
    rs.mA[i] = LimitOutput(rs.mA[i] / sinAngle);
    rs.mB[i] = LimitOutput(rs.mB[i] / sinAngle);
  }
  ch.mDownFir.DecimateRun(rs.mA + from, rs.mB + from, n, rs.mCurve[c] + from);
  for (int i = from; i < to; ++i)
    dry[i] = ch.mDryDelay.Process(x[i], kDryDelayLength);
}

// Rounds both lanes to single precision and back.
inline Pair F(Pair v)
{
  typedef float FloatPair __attribute__((vector_size(8)));
  return __builtin_convertvector(__builtin_convertvector(v, FloatPair), Pair);
}

// One equaliser stage of both channels side by side, each lane stepping its own filter as
// BiquadFilter::Process does.
struct StagePair
{
  StagePair(const BiquadFilter& l, const BiquadFilter& r)
    : mA0{l.mA0, r.mA0}
    , mA1{l.mA1, r.mA1}
    , mA2{l.mA2, r.mA2}
    , mB1{l.mB1, r.mB1}
    , mB2{l.mB2, r.mB2}
    , mZ1{l.mZ1, r.mZ1}
    , mZ2{l.mZ2, r.mZ2}
  {
  }

  Pair Process(Pair x)
  {
    const Pair y = x * mA0 + mZ1;
    mZ1 = ((x * mA1) + mZ2) - (y * mB1);
    mZ2 = x * mA2 - y * mB2;
    return y;
  }

  void Save(BiquadFilter& l, BiquadFilter& r) const
  {
    l.mZ1 = mZ1[0], r.mZ1 = mZ1[1];
    l.mZ2 = mZ2[0], r.mZ2 = mZ2[1];
  }

  Pair mA0, mA1, mA2, mB1, mB2, mZ1, mZ2;
};

// The equaliser for the n frames of the run, both channels side by side.
void SignalPath::Equalise(int n)
{
  static_assert(kNumChannels == 2, "the equaliser runs both channels side by side");
  RunSamples& rs = mRunSamples;
  ChannelState& l = mChannels[0];
  ChannelState& r = mChannels[1];
  StagePair low(l.mLowShelf, r.mLowShelf);
  StagePair mid(l.mMidCut, r.mMidCut);
  StagePair high(l.mHighShelf, r.mHighShelf);
  for (int i = 0; i < n; ++i)
  {
    Pair e = F(Pair{rs.mCurve[0][i], rs.mCurve[1][i]});
    e = F(low.Process(e));
    e = F(mid.Process(e));
    e = F(high.Process(e));
    rs.mWet[0][i] = e[0];
    rs.mWet[1][i] = e[1];
  }
  low.Save(l.mLowShelf, r.mLowShelf);
  mid.Save(l.mMidCut, r.mMidCut);
  high.Save(l.mHighShelf, r.mHighShelf);
}

// The input gain divided out, the other gains, the mix and the bypass for the n frames of channel c's run,
// two frames at a time.
void SignalPath::Mix(int c, double* out, int n)
{
  const RunValues& rv = mRunValues;
  RunSamples& rs = mRunSamples;
  const double* x = rs.mX[c];
  const double* wet = rs.mWet[c];
  const double* dry = rs.mDry[c];
  double* y = rs.mA;
  int i = 0;
  for (; i + 2 <= n; i += 2)
  {
    const Pair mix = LoadPair(rv.mMix + i);
    const Pair wetShare =
        (((((mix * (LoadPair(wet + i) / LoadPair(rv.mInputGain + i))) / LoadPair(rv.mP1 + i)) /
           LoadPair(rv.mP2 + i)) *
          LoadPair(rv.mOutputGain + i)) /
         LoadPair(rv.mG + i));
    StorePair(y + i, (wetShare + (Splat(1.0) - mix) * LoadPair(dry + i)) - Splat(kDcOffset));
  }
  for (; i < n; ++i)
  {
    const double mix = rv.mMix[i];
    y[i] = (((((mix * (wet[i] / rv.mInputGain[i])) / rv.mP1[i]) / rv.mP2[i]) * rv.mOutputGain[i]) / rv.mG[i] +
            (1.0 - mix) * dry[i]) -
           kDcOffset;
  }
  for (int i = 0; i < n; ++i)
    out[i] = rv.mActive[i] ? y[i] : x[i];
}

int SignalPath::ProcessAudioBlock(double** inputs, double** outputs, int nFrames, double sampleRate)
{
  ProcessingValues& pv = mValues;

  const double blockDrive = pv.mDrive.load(kRelaxed);
  if (Bits(blockDrive) != mDerived.mAngleDrive)
    DeriveBlockValues(blockDrive);
  DesignEqualiser(sampleRate, pv.mShapeDB.load(kRelaxed));

  if (nFrames < kShortBlock)
  {
    ProcessShortBlock(inputs, outputs, nFrames);
    return pv.mLatencySamples.load(kRelaxed) * pv.mActive.load(kRelaxed);
  }

  RunSamples& rs = mRunSamples;
  for (int start = 0; start < nFrames; start += kRun)
  {
    const int n = nFrames - start < kRun ? nFrames - start : kRun;
    ReadRunValues(n);
    // Every input of the run is read before any output is written, so in-place buffers work.
    for (int c = 0; c < kNumChannels; ++c)
      for (int i = 0; i < n; ++i)
        rs.mX[c][i] = inputs[c][start + i];

    for (int c = 0; c < kNumChannels; ++c)
    {
      // Stretches of one oversampling setting, which changes rarely.
      for (int from = 0; from < n;)
      {
        const int32_t oversampling = mRunValues.mOversampling[from];
        int to = from + 1;
        while (to < n && mRunValues.mOversampling[to] == oversampling)
          ++to;
        if (oversampling == 0)
          CurveAtBaseRate(c, from, to);
        else
          CurveOversampled(c, from, to);
        from = to;
      }
    }
    Equalise(n);
    for (int c = 0; c < kNumChannels; ++c)
      Mix(c, outputs[c] + start, n);
  }

  return pv.mLatencySamples.load(kRelaxed) * pv.mActive.load(kRelaxed);
}

void SignalPath::ProcessShortBlock(double** inputs, double** outputs, int nFrames)
{
  static_assert(kNumChannels == 2, "the half-band filters run both channels side by side");
  const ProcessingValues& pv = mValues;
  const double angle = mDerived.mAngle;
  const double sinAngle = mDerived.mSinAngle;
  ChannelState& left = mChannels[0];
  ChannelState& right = mChannels[1];
  for (int i = 0; i < nFrames; ++i)
  {
    DeriveFrameValues(pv.mDrive.load(kRelaxed), pv.mShapeDB.load(kRelaxed));
    const double inGain = pv.mInputGain.load(kRelaxed);
    const double outGain = pv.mOutputGain.load(kRelaxed);
    const double mix = pv.mMix.load(kRelaxed);
    const int32_t oversampling = pv.mOversampling.load(kRelaxed);
    const bool active = pv.mActive.load(kRelaxed) != 0;
    const double g = mDerived.mG, p1 = mDerived.mP1, p2 = mDerived.mP2;

    // Every input of the frame is read before any output is written, so in-place buffers work.
    double x[kNumChannels], d[kNumChannels], s[kNumChannels], dry[kNumChannels];
    for (int c = 0; c < kNumChannels; ++c)
    {
      x[c] = inputs[c][i];
      d[c] = ((kDcOffset + x[c]) * inGain) * g;
      dry[c] = x[c];
    }
    if (oversampling == 0)
    {
      for (int c = 0; c < kNumChannels; ++c)
        s[c] = Saturate(d[c], angle, sinAngle);
    }
    else
    {
      double u0[kNumChannels], u1[kNumChannels];
      HalfbandFir::InterpolateFrame(left.mUpFir, right.mUpFir, d, u0, u1);
      double w0[kNumChannels], w1[kNumChannels];
      for (int c = 0; c < kNumChannels; ++c)
      {
        w0[c] = Saturate(2.0 * u0[c], angle, sinAngle);
        w1[c] = Saturate(2.0 * u1[c], angle, sinAngle);
      }
      HalfbandFir::DecimateFrame(left.mDownFir, right.mDownFir, w0, w1, s);
      for (int c = 0; c < kNumChannels; ++c)
        dry[c] = mChannels[c].mDryDelay.Process(x[c], kDryDelayLength);
    }

    for (int c = 0; c < kNumChannels; ++c)
    {
      ChannelState& ch = mChannels[c];
      double e = F(s[c]);
      e = F(ch.mLowShelf.Process(e));
      e = F(ch.mMidCut.Process(e));
      e = F(ch.mHighShelf.Process(e));
      const double wet = e / inGain;
      const double y = ((((mix * wet) / p1) / p2) * outGain) / g + (1.0 - mix) * dry[c];
      outputs[c][i] = active ? y - kDcOffset : x[c];
    }
  }
}

void SignalPath::Reset()
{
  for (ChannelState& ch : mChannels)
    ch.Reset();
}
