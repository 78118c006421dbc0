#include "SignalPath.h"

#include <cmath>
#include <cstddef>
#include <cstring>

#include "Pair.h"
#include "Saturate.h"

namespace vornix::dsp
{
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
  // -shapeDB inverts the sign bit: Shape 0 gives the peak filters -0.0 dB, a flat boost.
  DesignStage(mChannels, &ChannelState::mLowShelf, kLowShelf, kLowShelfHz, kShelfQ, shapeDB, sampleRate);
  DesignStage(mChannels, &ChannelState::mMidCut, kPeak, kMidCutHz, kMidCutQ, -shapeDB, sampleRate);
  DesignStage(mChannels, &ChannelState::mHighShelf, kHighShelf, kHighShelfHz, kShelfQ, shapeDB, sampleRate);
  const BiquadFilter ChannelState::*stages[kEqualiserStages] = {
      &ChannelState::mLowShelf, &ChannelState::mMidCut, &ChannelState::mHighShelf};
  for (int k = 0; k < kEqualiserStages; ++k)
  {
    const BiquadFilter& l = mChannels[0].*stages[k];
    const BiquadFilter& r = mChannels[1].*stages[k];
    mStages[k] = StageCoefficients{Pair{l.mA0, r.mA0}, Pair{l.mA1, r.mA1}, Pair{l.mA2, r.mA2},
                                   Pair{l.mB1, r.mB1}, Pair{l.mB2, r.mB2}};
  }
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

inline Pair F(Pair v)
{
  return RoundToFloat(v);
}

// One equaliser stage of both channels side by side, each lane stepping its own filter as
// BiquadFilter::Process does; the state words are held here from the filters' and handed back by Save.
struct StagePair
{
  StagePair(const StageCoefficients& c, const BiquadFilter& l, const BiquadFilter& r)
    : mC(c)
    , mZ1{l.mZ1, r.mZ1}
    , mZ2{l.mZ2, r.mZ2}
  {
  }

  Pair Process(Pair x)
  {
    const Pair y = x * mC.mA0 + mZ1;
    mZ1 = ((x * mC.mA1) + mZ2) - (y * mC.mB1);
    mZ2 = x * mC.mA2 - y * mC.mB2;
    return y;
  }

  void Save(BiquadFilter& l, BiquadFilter& r) const
  {
    l.mZ1 = mZ1[0], r.mZ1 = mZ1[1];
    l.mZ2 = mZ2[0], r.mZ2 = mZ2[1];
  }

  const StageCoefficients& mC;
  Pair mZ1, mZ2;
};

// The three stages of both channels, with the float rounding before each stage and after the last.
struct EqualiserPair
{
  EqualiserPair(const StageCoefficients (&c)[kEqualiserStages], ChannelState& l, ChannelState& r)
    : mL(l)
    , mR(r)
    , mLow(c[0], l.mLowShelf, r.mLowShelf)
    , mMid(c[1], l.mMidCut, r.mMidCut)
    , mHigh(c[2], l.mHighShelf, r.mHighShelf)
  {
  }
  ~EqualiserPair()
  {
    mLow.Save(mL.mLowShelf, mR.mLowShelf);
    mMid.Save(mL.mMidCut, mR.mMidCut);
    mHigh.Save(mL.mHighShelf, mR.mHighShelf);
  }

  Pair Process(Pair s)
  {
    Pair e = F(s);
    e = F(mLow.Process(e));
    e = F(mMid.Process(e));
    return F(mHigh.Process(e));
  }

  ChannelState& mL;
  ChannelState& mR;
  StagePair mLow, mMid, mHigh;
};

// One equaliser stage of both channels as StagePair::Process steps it, taking each filter's two state words
// up and handing them back as one pair.
inline Pair StepStage(const StageCoefficients& c, BiquadFilter& l, BiquadFilter& r, Pair x)
{
  static_assert(offsetof(BiquadFilter, mZ2) == offsetof(BiquadFilter, mZ1) + sizeof(double),
                "the state words lie side by side");
  const Pair zl = LoadPair(&l.mZ1); // mZ1, mZ2
  const Pair zr = LoadPair(&r.mZ1);
  const Pair z1 = __builtin_shufflevector(zl, zr, 0, 2);
  const Pair z2 = __builtin_shufflevector(zl, zr, 1, 3);
  const Pair y = x * c.mA0 + z1;
  const Pair n1 = ((x * c.mA1) + z2) - (y * c.mB1);
  const Pair n2 = x * c.mA2 - y * c.mB2;
  StorePair(&l.mZ1, __builtin_shufflevector(n1, n2, 0, 2));
  StorePair(&r.mZ1, __builtin_shufflevector(n1, n2, 1, 3));
  return y;
}

// The equaliser for the n frames of the run, both channels side by side.
void SignalPath::Equalise(int n)
{
  static_assert(kNumChannels == 2, "the equaliser runs both channels side by side");
  RunSamples& rs = mRunSamples;
  EqualiserPair eq(mStages, mChannels[0], mChannels[1]);
  for (int i = 0; i < n; ++i)
  {
    const Pair e = eq.Process(Pair{rs.mCurve[0][i], rs.mCurve[1][i]});
    rs.mWet[0][i] = e[0];
    rs.mWet[1][i] = e[1];
  }
}

// The input gain divided out, the other gains, the mix and the bypass for the n frames of channel c's run,
// two frames at a time.
// The wet share with the input gain, the wet attenuations and the drive factor divided back out, scaled by
// the output gain and mixed with the dry sample, the offset taken off: one grouping for every path.
inline Pair MixFrame(Pair mix, Pair wet, Pair inGain, Pair p1, Pair p2, Pair outGain, Pair g, Pair dry)
{
  const Pair wetShare = ((((mix * (wet / inGain)) / p1) / p2) * outGain) / g;
  return (wetShare + (Splat(1.0) - mix) * dry) - Splat(kDcOffset);
}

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
    StorePair(y + i, MixFrame(LoadPair(rv.mMix + i), LoadPair(wet + i), LoadPair(rv.mInputGain + i),
                              LoadPair(rv.mP1 + i), LoadPair(rv.mP2 + i), LoadPair(rv.mOutputGain + i),
                              LoadPair(rv.mG + i), LoadPair(dry + i)));
  }
  for (; i < n; ++i)
    y[i] = MixFrame(Splat(rv.mMix[i]), Splat(wet[i]), Splat(rv.mInputGain[i]), Splat(rv.mP1[i]),
                    Splat(rv.mP2[i]), Splat(rv.mOutputGain[i]), Splat(rv.mG[i]), Splat(dry[i]))[0];
  for (int i = 0; i < n; ++i)
    out[i] = rv.mActive[i] ? y[i] : x[i];
}

int SignalPath::ProcessAudioBlock(double** inputs, double** outputs, int nFrames, double sampleRate)
{
  static_assert(kNumChannels == 2, "the single frame runs both channels side by side");
  ProcessingValues& pv = mValues;
  Derived& dv = mDerived;

  const double blockDrive = pv.mDrive.load(kRelaxed);
  if (__builtin_expect(Bits(blockDrive) != dv.mAngleDrive, 0))
    DeriveBlockValues(blockDrive);
  const double blockShapeDB = pv.mShapeDB.load(kRelaxed);
  if (__builtin_expect(!dv.mEqualiserDesigned || dv.mEqualiserRate != Bits(sampleRate) ||
                           dv.mEqualiserShape != Bits(blockShapeDB),
                       0))
    DesignEqualiser(sampleRate, blockShapeDB);
  if (nFrames != 1)
    return ProcessFrames(inputs, outputs, nFrames);

  // A block of one frame (the host's smallest blocks) takes the shortest way, with the drive and Shape just
  // read as its frame's values.
  DeriveFrameValues(blockDrive, blockShapeDB);
  const double inGain = pv.mInputGain.load(kRelaxed);
  const double outGain = pv.mOutputGain.load(kRelaxed);
  const double mix = pv.mMix.load(kRelaxed);
  const int32_t oversampling = pv.mOversampling.load(kRelaxed);
  const int32_t active = pv.mActive.load(kRelaxed);
  const double g = dv.mG;

  // Both inputs are read before either output is written, so in-place buffers work.
  const Pair x = Pair{inputs[0][0], inputs[1][0]};
  const Pair d = ((Splat(kDcOffset) + x) * Splat(inGain)) * Splat(g);
  Pair c, dry = x;
  if (oversampling == 0)
  {
    const Pair a = LimitInput(d) * Splat(dv.mAngle);
    const double s0 = std::sin(a[0]);
    const double s1 = std::sin(a[1]);
    c = LimitOutput(Pair{s0, s1} / Splat(dv.mSinAngle));
  }
  else
    c = CurveFrameOversampled(d, x, dry);
  ChannelState& l = mChannels[0];
  ChannelState& r = mChannels[1];
  Pair e = F(c);
  e = F(StepStage(mStages[0], l.mLowShelf, r.mLowShelf, e));
  e = F(StepStage(mStages[1], l.mMidCut, r.mMidCut, e));
  e = F(StepStage(mStages[2], l.mHighShelf, r.mHighShelf, e));
  if (active == 0)
  {
    outputs[0][0] = x[0];
    outputs[1][0] = x[1];
    return 0;
  }
  const Pair y =
      MixFrame(Splat(mix), e, Splat(inGain), Splat(dv.mP1), Splat(dv.mP2), Splat(outGain), Splat(g), dry);
  outputs[0][0] = y[0];
  outputs[1][0] = y[1];
  return pv.mLatencySamples.load(kRelaxed);
}

int SignalPath::ProcessFrames(double** inputs, double** outputs, int nFrames)
{
  ProcessingValues& pv = mValues;
  if (nFrames < kShortBlock)
  {
    ProcessShortBlock(inputs, outputs, 0, nFrames);
    return pv.mLatencySamples.load(kRelaxed) * pv.mActive.load(kRelaxed);
  }
  for (int start = 0; start < nFrames;)
  {
    // Frames at the base rate run one by one through the whole path; an oversampled frame starts a run of
    // frames that goes through the path step by step (a short block goes on frame by frame).
    start = ProcessBaseRate(inputs, outputs, start, nFrames);
    if (start == nFrames)
      break;
    if (nFrames < kShortBlock)
    {
      ProcessShortBlock(inputs, outputs, start, nFrames);
      break;
    }
    const int n = nFrames - start < kRun ? nFrames - start : kRun;
    ProcessRun(inputs, outputs, start, n);
    start += n;
  }

  return pv.mLatencySamples.load(kRelaxed) * pv.mActive.load(kRelaxed);
}

int SignalPath::ProcessBaseRate(double** inputs, double** outputs, int from, int to)
{
  static_assert(kNumChannels == 2, "the base-rate path runs both channels side by side");
  const ProcessingValues& pv = mValues;
  const double* inL = inputs[0];
  const double* inR = inputs[1];
  double* outL = outputs[0];
  double* outR = outputs[1];
  const double angle = mDerived.mAngle;
  const double sinAngle = mDerived.mSinAngle;
  EqualiserPair eq(mStages, mChannels[0], mChannels[1]);

  // Up to the sine: reads the frame's values (each once, used by both channels) and its inputs.
  auto front = [&](BaseRateFrame& f, int i)
  {
    DeriveFrameValues(pv.mDrive.load(kRelaxed), pv.mShapeDB.load(kRelaxed));
    f.mInputGain = pv.mInputGain.load(kRelaxed);
    f.mOutputGain = pv.mOutputGain.load(kRelaxed);
    f.mMix = pv.mMix.load(kRelaxed);
    f.mActive = pv.mActive.load(kRelaxed) != 0;
    f.mG = mDerived.mG;
    f.mP1 = mDerived.mP1;
    f.mP2 = mDerived.mP2;
    f.mX = Pair{inL[i], inR[i]};
    const Pair a = LimitInput(((Splat(kDcOffset) + f.mX) * Splat(f.mInputGain)) * Splat(f.mG)) * Splat(angle);
    f.mS = Pair{std::sin(a[0]), std::sin(a[1])};
  };
  // The rest of the curve and the equaliser.
  auto middle = [&](BaseRateFrame& f) { f.mS = eq.Process(LimitOutput(f.mS / Splat(sinAngle))); };
  // The gains, the mix and the bypass.
  auto back = [&](const BaseRateFrame& f, int i)
  {
    if (!f.mActive)
    {
      outL[i] = f.mX[0];
      outR[i] = f.mX[1];
      return;
    }
    const Pair y = MixFrame(Splat(f.mMix), f.mS, Splat(f.mInputGain), Splat(f.mP1), Splat(f.mP2),
                            Splat(f.mOutputGain), Splat(f.mG), f.mX);
    outL[i] = y[0];
    outR[i] = y[1];
  };

  // Three frames in flight, each a step further than the next, so that the sines of one frame overlap the
  // divisions of the frames before it. A frame's inputs are read before any output is written, and no
  // output is written before its own frame's inputs are read, so in-place buffers work.
  BaseRateFrame* pipe = mPipe;
  int i = from;
  for (; i < to; ++i)
  {
    if (pv.mOversampling.load(kRelaxed) != 0)
      break;
    front(pipe[i & (kPipe - 1)], i);
    if (i - 1 >= from)
      middle(pipe[(i - 1) & (kPipe - 1)]);
    if (i - 2 >= from)
      back(pipe[(i - 2) & (kPipe - 1)], i - 2);
  }
  if (i - 1 >= from)
    middle(pipe[(i - 1) & (kPipe - 1)]);
  for (int j = i - 2 >= from ? i - 2 : from; j < i; ++j)
    back(pipe[j & (kPipe - 1)], j);
  return i;
}

void SignalPath::ProcessRun(double** inputs, double** outputs, int start, int n)
{
  RunSamples& rs = mRunSamples;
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

// The sine curve of one frame of both channels.
inline Pair CurveFrame(Pair v, Pair angle, Pair sinAngle)
{
  const Pair a = LimitInput(v) * angle;
  return LimitOutput(Pair{std::sin(a[0]), std::sin(a[1])} / sinAngle);
}

Pair SignalPath::CurveFrameOversampled(Pair d, Pair x, Pair& dry)
{
  const Pair angle = Splat(mDerived.mAngle);
  const Pair sinAngle = Splat(mDerived.mSinAngle);
  ChannelState& left = mChannels[0];
  ChannelState& right = mChannels[1];
  const double driven[kNumChannels] = {d[0], d[1]};
  double u0[kNumChannels], u1[kNumChannels];
  HalfbandFir::InterpolateFrame(left.mUpFir, right.mUpFir, driven, u0, u1);
  double w0[kNumChannels], w1[kNumChannels];
  StorePair(w0, CurveFrame(Splat(2.0) * LoadPair(u0), angle, sinAngle));
  StorePair(w1, CurveFrame(Splat(2.0) * LoadPair(u1), angle, sinAngle));
  double y[kNumChannels];
  HalfbandFir::DecimateFrame(left.mDownFir, right.mDownFir, w0, w1, y);
  dry = Pair{left.mDryDelay.Process(x[0], kDryDelayLength), right.mDryDelay.Process(x[1], kDryDelayLength)};
  return LoadPair(y);
}

void SignalPath::ProcessShortBlock(double** inputs, double** outputs, int from, int to)
{
  static_assert(kNumChannels == 2, "short blocks run both channels side by side");
  const ProcessingValues& pv = mValues;
  const Pair angle = Splat(mDerived.mAngle);
  const Pair sinAngle = Splat(mDerived.mSinAngle);
  ChannelState& left = mChannels[0];
  ChannelState& right = mChannels[1];
  for (int i = from; i < to; ++i)
  {
    DeriveFrameValues(pv.mDrive.load(kRelaxed), pv.mShapeDB.load(kRelaxed));
    const Pair inGain = Splat(pv.mInputGain.load(kRelaxed));
    const Pair outGain = Splat(pv.mOutputGain.load(kRelaxed));
    const Pair mix = Splat(pv.mMix.load(kRelaxed));
    const int32_t oversampling = pv.mOversampling.load(kRelaxed);
    const bool active = pv.mActive.load(kRelaxed) != 0;
    const Pair g = Splat(mDerived.mG), p1 = Splat(mDerived.mP1), p2 = Splat(mDerived.mP2);

    // Both inputs are read before either output is written, so in-place buffers work.
    const Pair x = Pair{inputs[0][i], inputs[1][i]};
    const Pair d = ((Splat(kDcOffset) + x) * inGain) * g;
    Pair s, dry;
    if (oversampling == 0)
    {
      s = CurveFrame(d, angle, sinAngle);
      dry = x;
    }
    else
      s = CurveFrameOversampled(d, x, dry);

    // The equaliser's state words are taken up after the curve's calls, so they need no saving across them.
    const Pair e = EqualiserPair(mStages, left, right).Process(s);
    if (!active)
    {
      outputs[0][i] = x[0];
      outputs[1][i] = x[1];
      continue;
    }
    const Pair y = MixFrame(mix, e, inGain, p1, p2, outGain, g, dry);
    outputs[0][i] = y[0];
    outputs[1][i] = y[1];
  }
}

void SignalPath::Reset()
{
  for (ChannelState& ch : mChannels)
    ch.Reset();
}
} // namespace vornix::dsp
