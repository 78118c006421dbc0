#include "SignalPath.h"

#include <cmath>
#include <cstring>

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

inline uint64_t Bits(double v)
{
  uint64_t b;
  std::memcpy(&b, &v, sizeof b);
  return b;
}

// Rounds to single precision and back.
inline double F(double v)
{
  return static_cast<double>(static_cast<float>(v));
}

// Values read once per frame and shared by both channels.
struct FrameValues
{
  double mInputGain;
  double mOutputGain;
  double mMix;
  double mG;
  double mP1;
  double mP2;
  double mAngle;
  double mSinAngle;
  int32_t mOversampling;
};

// One channel's output sample before the offset is removed.
inline double ProcessSample(double x, const FrameValues& fv, ChannelState& ch)
{
  const double d = ((kDcOffset + x) * fv.mInputGain) * fv.mG;

  double s;
  double dry;
  if (fv.mOversampling == 0)
  {
    s = Saturate(d, fv.mAngle, fv.mSinAngle);
    dry = x;
  }
  else
  {
    // Zero-stuffed interpolation: the frame's sample, then +0.0; only the first decimated value is kept.
    double u0, u1;
    ch.mUpFir.Interpolate(d, u0, u1);
    s = ch.mDownFir.Decimate(Saturate(2.0 * u0, fv.mAngle, fv.mSinAngle),
                             Saturate(2.0 * u1, fv.mAngle, fv.mSinAngle));
    dry = ch.mDryDelay.Process(x, kDryDelayLength);
  }

  double e = F(s);
  e = F(ch.mLowShelf.Process(e));
  e = F(ch.mMidCut.Process(e));
  e = F(ch.mHighShelf.Process(e));
  const double wet = e / fv.mInputGain;

  return ((((fv.mMix * wet) / fv.mP1) / fv.mP2) * fv.mOutputGain) / fv.mG + (1.0 - fv.mMix) * dry;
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
  DeriveFrameValues(drive, shapeDB);
}

void SignalPath::DeriveBlockValues(double drive)
{
  mDerived.mAngle = (drive / 200.0) * kPi;
  mDerived.mSinAngle = std::sin(mDerived.mAngle);
  mDerived.mAngleDrive = Bits(drive);
}

void SignalPath::DeriveFrameValues(double drive, double shapeDB)
{
  if (Bits(drive) != mDerived.mFrameDrive)
  {
    mDerived.mG = drive / 10.0;
    mDerived.mP1 = std::pow(10.0, (drive / 30.0) / 20.0);
    mDerived.mFrameDrive = Bits(drive);
  }
  if (Bits(shapeDB) != mDerived.mFrameShape)
  {
    mDerived.mP2 = std::pow(10.0, (shapeDB / 3.0) / 20.0);
    mDerived.mFrameShape = Bits(shapeDB);
  }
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

int SignalPath::ProcessAudioBlock(double** inputs, double** outputs, int nFrames, double sampleRate)
{
  ProcessingValues& pv = mValues;

  const double blockDrive = pv.mDrive.load(kRelaxed);
  if (Bits(blockDrive) != mDerived.mAngleDrive)
    DeriveBlockValues(blockDrive);
  DesignEqualiser(sampleRate, pv.mShapeDB.load(kRelaxed));

  FrameValues fv;
  fv.mAngle = mDerived.mAngle;
  fv.mSinAngle = mDerived.mSinAngle;
  for (int i = 0; i < nFrames; ++i)
  {
    // Every value is read afresh each frame, so a change made during the block is heard from the next frame.
    DeriveFrameValues(pv.mDrive.load(kRelaxed), pv.mShapeDB.load(kRelaxed));
    fv.mInputGain = pv.mInputGain.load(kRelaxed);
    fv.mOutputGain = pv.mOutputGain.load(kRelaxed);
    fv.mMix = pv.mMix.load(kRelaxed);
    fv.mG = mDerived.mG;
    fv.mP1 = mDerived.mP1;
    fv.mP2 = mDerived.mP2;
    fv.mOversampling = pv.mOversampling.load(kRelaxed);
    const bool active = pv.mActive.load(kRelaxed) != 0;

    // Every input is read before any output is written, so in-place buffers work.
    double x[kNumChannels];
    for (int c = 0; c < kNumChannels; ++c)
      x[c] = inputs[c][i];
    for (int c = 0; c < kNumChannels; ++c)
    {
      const double y = ProcessSample(x[c], fv, mChannels[c]);
      outputs[c][i] = active ? y - kDcOffset : x[c];
    }
  }

  return pv.mLatencySamples.load(kRelaxed) * pv.mActive.load(kRelaxed);
}

void SignalPath::Reset()
{
  for (ChannelState& ch : mChannels)
    ch.Reset();
}
