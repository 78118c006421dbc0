#include "BaselineSignalPath.h"

#include <cmath>
#include <cstring>

namespace baseline
{

namespace
{
constexpr double kPi = 3.141592653589793;
}

double HalfbandFir::Process(double x)
{
  mOffset = -mOffset;
  std::memcpy(mCoeffs, kHalfbandCoeffs, sizeof(kHalfbandCoeffs));
  std::memmove(mHistory + 1, mHistory, (kHalfbandTaps - 1) * sizeof(double));
  mHistory[0] = x + mOffset;

  // Symmetric taps: one product per pair, summed strictly in increasing tap order.
  constexpr int kCentre = kHalfbandTaps / 2;
  double acc = mCoeffs[0] * (mHistory[0] + mHistory[kHalfbandTaps - 1]);
  for (int k = 1; k < kCentre; ++k)
    acc = acc + mCoeffs[k] * (mHistory[k] + mHistory[kHalfbandTaps - 1 - k]);
  acc = acc + mCoeffs[kCentre] * mHistory[kCentre];
  return acc - mOffset;
}

void HalfbandFir::Clear()
{
  for (double& h : mHistory)
    h = 0.0;
  for (double& c : mCoeffs)
    c = 0.0;
}

namespace
{
// Truncates v toward zero; false when v is NaN or its truncation does not fit in an int32.
bool TruncateToInt32(double v, int32_t& n)
{
  if (!(v > -2147483649.0 && v < 2147483648.0))
    return false;
  n = static_cast<int32_t>(v);
  return true;
}
} // namespace

void ProcessingValues::OnParamChange(int paramIdx, double value)
{
  constexpr auto kRelaxed = std::memory_order_relaxed;
  int32_t n = 0;
  switch (paramIdx)
  {
  case kDrive:
    mDrive.store(value + 0.1, kRelaxed);
    break;
  case kInput:
    mInputGain.store(std::pow(10.0, value / 20.0), kRelaxed);
    break;
  case kOutput:
    mOutputGain.store(std::pow(10.0, value / 20.0), kRelaxed);
    break;
  case kShape:
    mShapeDB.store(value / 10.0, kRelaxed);
    break;
  case kMix:
    mMix.store(value / 100.0, kRelaxed);
    break;
  case kOversampling:
    if (!TruncateToInt32(value, n))
      break;
    if (n == 0)
    {
      mOversampling.store(0, kRelaxed);
      mLatencySamples.store(0, kRelaxed);
    }
    else if (n == 1)
    {
      mOversampling.store(kOversamplingFactor, kRelaxed);
      mLatencySamples.store(kOversamplingLatency, kRelaxed);
    }
    break;
  case kBypass:
    if (!TruncateToInt32(value, n))
      break;
    if (n == 0)
      mActive.store(1, kRelaxed);
    else if (n == 1)
      mActive.store(0, kRelaxed);
    break;
  default:
    break;
  }
}

namespace
{
constexpr double kLowShelfHz = 100.0;
constexpr double kMidCutHz = 300.0;
constexpr double kHighShelfHz = 8000.0;
constexpr double kShelfQ = 0.404;
constexpr double kMidCutQ = 0.505;

// Normalised sine curve: sin(c * angle) / sin(angle) with c the input limited to [-1, 1].
// std::fmin/std::fmax ignore a NaN operand, so NaN and +inf map to +1 and -inf to -1; the outer limits
// hold the result at +-1 when angle exceeds pi/2 and the sine overshoots sinAngle.
inline double Saturate(double v, double angle, double sinAngle)
{
  const double c = std::fmax(std::fmin(v, 1.0), -1.0);
  const double u = std::sin(c * angle) / sinAngle;
  return std::fmin(std::fmax(u, -1.0), 1.0);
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
  mDryDelayL.Reset();
  mDryDelayR.Reset();
}
} // namespace baseline
