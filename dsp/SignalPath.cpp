#include "SignalPath.h"

#include <cmath>

#include "Saturate.h"

namespace
{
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

// Values read once per frame and shared by both channels.
struct FrameValues
{
  double mInputGain;
  double mOutputGain;
  double mMix;
  double mG;  // drive factor
  double mP1; // drive-dependent wet attenuation
  double mP2; // Shape-dependent wet attenuation
  int32_t mOversampling;
};

struct Channel
{
  HalfbandFir& mUp;
  HalfbandFir& mDown;
  BiquadFilter& mLow;
  BiquadFilter& mMid;
  BiquadFilter& mHigh;
  DryDelay& mDry;
};

// One channel's output sample before the offset is removed.
inline double ProcessSample(double x, const FrameValues& fv, Channel& ch, double dcOffset, double angle,
                            double sinAngle)
{
  const double d = ((dcOffset + x) * fv.mInputGain) * fv.mG;

  double s;
  double dry;
  if (fv.mOversampling == 0)
  {
    s = Saturate(d, angle, sinAngle);
    dry = x;
  }
  else
  {
    // Zero-stuffed interpolation: the frame's sample, then +0.0; only the first decimated value is kept.
    s = ch.mDown.Process(Saturate(2.0 * ch.mUp.Process(d), angle, sinAngle));
    for (int32_t j = 1; j < kOversamplingFactor; ++j)
      ch.mDown.Process(Saturate(2.0 * ch.mUp.Process(0.0), angle, sinAngle));
    dry = ch.mDry.Process(x, kDryDelayLength);
  }

  double e = F(s);
  e = F(ch.mLow.Process(e));
  e = F(ch.mMid.Process(e));
  e = F(ch.mHigh.Process(e));
  const double wet = e / fv.mInputGain;

  return ((((fv.mMix * wet) / fv.mP1) / fv.mP2) * fv.mOutputGain) / fv.mG + (1.0 - fv.mMix) * dry;
}
} // namespace

int SignalPath::ProcessAudioBlock(double** inputs, double** outputs, int nFrames, double sampleRate)
{
  constexpr auto kRelaxed = std::memory_order_relaxed;
  ProcessingValues& pv = mValues;

  pv.mAngle = (pv.mDrive.load(kRelaxed) / 200.0) * kPi;
  pv.mSinAngle = std::sin(pv.mAngle);

  const double shapeDB = pv.mShapeDB.load(kRelaxed);
  const double lowFc = kLowShelfHz / sampleRate;
  const double midFc = kMidCutHz / sampleRate;
  const double highFc = kHighShelfHz / sampleRate;
  mLowShelfL.SetAll(kLowShelf, lowFc, kShelfQ, shapeDB);
  mLowShelfR.SetAll(kLowShelf, lowFc, kShelfQ, shapeDB);
  mMidCutL.SetAll(kPeak, midFc, kMidCutQ, -shapeDB);
  mMidCutR.SetAll(kPeak, midFc, kMidCutQ, -shapeDB);
  mHighShelfL.SetAll(kHighShelf, highFc, kShelfQ, shapeDB);
  mHighShelfR.SetAll(kHighShelf, highFc, kShelfQ, shapeDB);

  Channel left{mUpFirL, mDownFirL, mLowShelfL, mMidCutL, mHighShelfL, mDryDelayL};
  Channel right{mUpFirR, mDownFirR, mLowShelfR, mMidCutR, mHighShelfR, mDryDelayR};

  for (int i = 0; i < nFrames; ++i)
  {
    // Every value is read afresh each frame, so a change made during the block is heard from the next frame.
    const double drive = pv.mDrive.load(kRelaxed);
    FrameValues fv;
    fv.mInputGain = pv.mInputGain.load(kRelaxed);
    fv.mOutputGain = pv.mOutputGain.load(kRelaxed);
    fv.mMix = pv.mMix.load(kRelaxed);
    fv.mG = drive / 10.0;
    fv.mP1 = std::pow(10.0, (drive / 30.0) / 20.0);
    fv.mP2 = std::pow(10.0, (pv.mShapeDB.load(kRelaxed) / 3.0) / 20.0);
    fv.mOversampling = pv.mOversampling.load(kRelaxed);
    const bool active = pv.mActive.load(kRelaxed) != 0;

    // Both inputs are read before either output is written, so in-place buffers work.
    const double xL = inputs[0][i];
    const double xR = inputs[1][i];
    const double yL = ProcessSample(xL, fv, left, pv.mDcOffset, pv.mAngle, pv.mSinAngle);
    const double yR = ProcessSample(xR, fv, right, pv.mDcOffset, pv.mAngle, pv.mSinAngle);
    outputs[0][i] = active ? yL - pv.mDcOffset : xL;
    outputs[1][i] = active ? yR - pv.mDcOffset : xR;
  }

  return pv.mLatencySamples.load(kRelaxed) * pv.mActive.load(kRelaxed);
}

void SignalPath::ResetProcessing()
{
  mUpFirL.Clear();
  mDownFirL.Clear();
  mUpFirR.Clear();
  mDownFirR.Clear();
  mDryDelayL.Restart();
  mDryDelayR.Restart();
}
