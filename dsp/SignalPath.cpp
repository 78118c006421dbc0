#include "SignalPath.h"

#include <cmath>

#include "BitPattern.h"
#include "Saturate.h"

namespace vornix::dsp
{
namespace
{
constexpr auto kRelaxed = std::memory_order_relaxed;
constexpr double kPi = 3.141592653589793;

// Frame i of both channels' buffers, left and right side by side.
inline Pair LoadFrame(double** channels, int i)
{
  return Pair{channels[0][i], channels[1][i]};
}

inline void StoreFrame(double** channels, int i, Pair v)
{
  channels[0][i] = v[0];
  channels[1][i] = v[1];
}
} // namespace

// The driven input of one frame of both channels.
inline Pair SignalPath::DriveFrame(const FrameValues& v, Pair x)
{
  return Drive(x, Splat(v.mInputGain), Splat(v.mG));
}

// The output of one frame of both channels from its inputs x, its equalised wet samples and its dry samples.
inline Pair SignalPath::OutputFrame(const FrameValues& v, Pair x, Pair wet, Pair dry)
{
  return Output(v.mActive, x,
                Mix(Splat(v.mMix), wet, Splat(v.mInputGain), Splat(v.mP1), Splat(v.mP2), Splat(v.mOutputGain),
                    Splat(v.mG), dry));
}

SignalPath::SignalPath()
{
  const double drive = mValues.mDrive.load(kRelaxed);
  const double shapeDB = mValues.mShapeDB.load(kRelaxed);
  DeriveBlockValues(drive);
  DeriveDriveValues(drive);
  DeriveShapeValue(shapeDB);
}

void SignalPath::DeriveBlockValues(double drive)
{
  mDerived.mAngle = (drive / 200.0) * kPi;
  mDerived.mSinAngle = std::sin(mDerived.mAngle);
  mDerived.mAngleDrive = BitPattern(drive);
}

void SignalPath::DeriveDriveValues(double drive)
{
  mDerived.mG = drive / 10.0;
  mDerived.mP1 = std::pow(10.0, (drive / 30.0) / 20.0);
  mDerived.mFrameDrive = BitPattern(drive);
}

void SignalPath::DeriveShapeValue(double shapeDB)
{
  mDerived.mP2 = std::pow(10.0, (shapeDB / 3.0) / 20.0);
  mDerived.mFrameShape = BitPattern(shapeDB);
}

// Stored field by field where the frame keeps them: a copy of the whole record would load what has just been
// stored in other widths, which stalls.
inline void SignalPath::ReadFrameValues(FrameValues& v)
{
  const ProcessingValues& pv = mValues;
  const double drive = pv.mDrive.load(kRelaxed);
  if (__builtin_expect(BitPattern(drive) != mDerived.mFrameDrive, 0))
    DeriveDriveValues(drive);
  const double shapeDB = pv.mShapeDB.load(kRelaxed);
  if (__builtin_expect(BitPattern(shapeDB) != mDerived.mFrameShape, 0))
    DeriveShapeValue(shapeDB);
  v.mInputGain = pv.mInputGain.load(kRelaxed);
  v.mOutputGain = pv.mOutputGain.load(kRelaxed);
  v.mMix = pv.mMix.load(kRelaxed);
  v.mG = mDerived.mG;
  v.mP1 = mDerived.mP1;
  v.mP2 = mDerived.mP2;
  v.mOversampling = pv.mOversampling.load(kRelaxed);
  v.mActive = pv.mActive.load(kRelaxed) != 0;
}

// Frame i through the whole path, both channels side by side, at either rate.
inline __attribute__((always_inline)) void SignalPath::ProcessFrame(double** inputs, double** outputs, int i)
{
  static_assert(kNumChannels == 2, "frames run both channels side by side");
  ChannelState& left = mChannels[0];
  ChannelState& right = mChannels[1];
  const double angle = mDerived.mAngle;
  const double sinAngle = mDerived.mSinAngle;
  FrameValues v;
  ReadFrameValues(v);
  // Both inputs are read before either output is written, so in-place buffers work.
  const Pair x = LoadFrame(inputs, i);
  const Pair d = DriveFrame(v, x);
  Pair s, dry = x;
  if (v.mOversampling == 0)
    s = Saturate(d, angle, sinAngle);
  else
    s = Oversampler::Frame(left, right, d, x, angle, sinAngle, dry);
  const Pair e = mEqualiser.ProcessFrame(left, right, s);
  StoreFrame(outputs, i, OutputFrame(v, x, e, dry));
}

int SignalPath::ProcessAudioBlock(double** inputs, double** outputs, int nFrames, double sampleRate)
{
  // The block's values: the curve's angle and the equaliser's designs, each derived again only when what
  // it follows has changed.
  const ProcessingValues& pv = mValues;
  const double drive = pv.mDrive.load(kRelaxed);
  if (__builtin_expect(BitPattern(drive) != mDerived.mAngleDrive, 0))
    DeriveBlockValues(drive);
  mEqualiser.Design(mChannels[0], mChannels[1], sampleRate, pv.mShapeDB.load(kRelaxed));

  // A block of one frame, the host's smallest, runs here without a loop's set-up.
  if (nFrames == 1)
  {
    ProcessFrame(inputs, outputs, 0);
    return Latency();
  }
  return nFrames < kShortBlock ? ProcessFrames(inputs, outputs, nFrames)
                               : ProcessBlock(inputs, outputs, nFrames);
}

int SignalPath::Latency() const
{
  return mValues.mLatencySamples.load(kRelaxed) * mValues.mActive.load(kRelaxed);
}

int SignalPath::ProcessFrames(double** inputs, double** outputs, int nFrames)
{
  for (int i = 0; i < nFrames; ++i)
    ProcessFrame(inputs, outputs, i);
  return Latency();
}

int SignalPath::ProcessBlock(double** inputs, double** outputs, int nFrames)
{
  // Frames at the base rate go through the path one by one; an oversampled frame starts a run.
  FrameValues next;
  for (int start = 0; start < nFrames;)
  {
    start = ProcessBaseRate(inputs, outputs, start, nFrames, next);
    if (start < nFrames)
      start += ProcessRun(inputs, outputs, start, nFrames - start < kRun ? nFrames - start : kRun, next);
  }
  return Latency();
}

int SignalPath::ProcessBaseRate(double** inputs, double** outputs, int from, int to, FrameValues& next)
{
  static_assert(kNumChannels == 2, "the base-rate route runs both channels side by side");
  const double angle = mDerived.mAngle;
  const double sinAngle = mDerived.mSinAngle;
  Equaliser::Run eq(mEqualiser, mChannels[0], mChannels[1]);

  // The path in three parts: up to the sine, the rest of the curve and the equaliser, then the mix.
  auto front = [&](BaseRateFrame& f, int i)
  {
    f.mX = LoadFrame(inputs, i);
    f.mS = Sine(CurveArgument(DriveFrame(f.mValues, f.mX), angle));
  };
  auto middle = [&](BaseRateFrame& f) { f.mS = eq.Process(CurveResult(f.mS, sinAngle)); };
  auto back = [&](const BaseRateFrame& f, int i)
  { StoreFrame(outputs, i, OutputFrame(f.mValues, f.mX, f.mS, f.mX)); };

  // Three frames in flight, each a part further than the next, so that the sines of one frame overlap the
  // divisions of the frames before it. A frame's inputs are read before any output is written, and no
  // output is written before its own frame's inputs are read, so in-place buffers work.
  BaseRateFrame* pipe = mPipe;
  int i = from;
  for (; i < to; ++i)
  {
    BaseRateFrame& f = pipe[i & (kPipe - 1)];
    ReadFrameValues(f.mValues);
    if (f.mValues.mOversampling != 0)
    {
      next = f.mValues;
      break;
    }
    front(f, i);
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

int SignalPath::ProcessRun(double** inputs, double** outputs, int start, int maxFrames,
                           const FrameValues& first)
{
  static_assert(kNumChannels == 2, "the run's equaliser runs both channels side by side");
  RunValues& rv = mRunValues;
  RunSamples& rs = mRunSamples;
  // Every frame's values are read before the run is processed; a frame at the base rate ends the run and
  // is read again by the base-rate route.
  FrameValues v = first;
  int n = 0;
  for (;;)
  {
    rv.mInputGain[n] = v.mInputGain;
    rv.mOutputGain[n] = v.mOutputGain;
    rv.mMix[n] = v.mMix;
    rv.mG[n] = v.mG;
    rv.mP1[n] = v.mP1;
    rv.mP2[n] = v.mP2;
    rv.mActive[n] = v.mActive;
    if (++n == maxFrames)
      break;
    ReadFrameValues(v);
    if (v.mOversampling == 0)
      break;
  }
  // Every input of the run is read before any output is written, so in-place buffers work.
  for (int c = 0; c < kNumChannels; ++c)
    for (int i = 0; i < n; ++i)
      rs.mX[c][i] = inputs[c][start + i];

  for (int c = 0; c < kNumChannels; ++c)
  {
    for (int i = 0; i < n; ++i)
      rs.mDriven[i] = Drive(rs.mX[c][i], rv.mInputGain[i], rv.mG[i]);
    mChannels[c].Run(rs.mDriven, rs.mX[c], n, mDerived.mAngle, mDerived.mSinAngle, rs.mWet[c], rs.mDry[c]);
  }
  {
    Equaliser::Run eq(mEqualiser, mChannels[0], mChannels[1]);
    for (int i = 0; i < n; ++i)
    {
      const Pair e = eq.Process(Pair{rs.mWet[0][i], rs.mWet[1][i]});
      rs.mWet[0][i] = e[0];
      rs.mWet[1][i] = e[1];
    }
  }
  // The mix two frames at a time, then the bypass.
  for (int c = 0; c < kNumChannels; ++c)
  {
    const double* wet = rs.mWet[c];
    const double* dry = rs.mDry[c];
    double* y = rs.mOut;
    int i = 0;
    for (; i + 2 <= n; i += 2)
      StorePair(y + i, Mix(LoadPair(rv.mMix + i), LoadPair(wet + i), LoadPair(rv.mInputGain + i),
                           LoadPair(rv.mP1 + i), LoadPair(rv.mP2 + i), LoadPair(rv.mOutputGain + i),
                           LoadPair(rv.mG + i), LoadPair(dry + i)));
    for (; i < n; ++i)
      y[i] = Mix(rv.mMix[i], wet[i], rv.mInputGain[i], rv.mP1[i], rv.mP2[i], rv.mOutputGain[i], rv.mG[i],
                 dry[i]);
    double* out = outputs[c] + start;
    for (i = 0; i < n; ++i)
      out[i] = Output(rv.mActive[i], rs.mX[c][i], y[i]);
  }
  return n;
}

void SignalPath::Reset()
{
  for (ChannelState& ch : mChannels)
    ch.Reset();
}
} // namespace vornix::dsp
