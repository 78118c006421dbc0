// Compares SignalPath bit for bit with a plain re-derivation of the audio path, built on the model stages
// of ReferenceModel.h, at the edges where a fast path could part from the formulas: non-finite bursts
// followed by silence, automation on consecutive frames, odd and long blocks, signed zeros and subnormal
// input, mono, and low or unusable sample rates.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "DspTestUtil.h"
#include "ReferenceModel.h"

using namespace vornix::dsp;

namespace
{
const double kNan = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

// Plain parameter values.
struct Settings
{
  double mVyre = 0, mInput = 0, mOutput = 0, mShape = 0, mMix = 100;
  bool mOversampling = false, mBypass = false;
};

void Apply(const Settings& s, SignalPath& p)
{
  p.SetDrive(s.mVyre);
  p.SetInputGain(s.mInput);
  p.SetOutputGain(s.mOutput);
  p.SetShape(s.mShape);
  p.SetMix(s.mMix);
  p.SetOversampling(s.mOversampling);
  p.SetBypass(s.mBypass);
}

double Curve(double v, double angle)
{
  const double c = std::fmax(std::fmin(v, 1.0), -1.0);
  return std::fmin(std::fmax(std::sin(c * angle) / std::sin(angle), -1.0), 1.0);
}

double ToFloat(double v)
{
  return static_cast<float>(v);
}

// The whole path for one channel. Block-start values (the angle, the designs) follow the settings at the
// start of each block, everything else the settings of each frame.
struct ModelChannel
{
  model::Halfband mUp, mDown;
  model::Biquad mLow, mMid, mHigh;
  std::vector<double> mDryTicks; // every input the dry delay received

  // A filter whose corner is at or above half the rate, or any filter at a rate that is not a positive
  // finite number, stays the pass-through it was built as.
  static void Design(model::Biquad& b, int type, double hz, double q, double gainDB, double sampleRate)
  {
    if (sampleRate > 0.0 && sampleRate < kInf && 2.0 * hz < sampleRate)
      b.Design(type, hz / sampleRate, q, gainDB);
    else
      b.mA0 = 1.0, b.mA1 = b.mA2 = b.mB1 = b.mB2 = 0.0;
  }

  void StartBlock(const Settings& s, double sampleRate, double& angle)
  {
    angle = ((s.mVyre + 0.1) / 200.0) * model::kPi;
    Design(mLow, 5, 100.0, 0.404, s.mShape / 10.0, sampleRate);
    Design(mMid, 4, 300.0, 0.505, -(s.mShape / 10.0), sampleRate);
    Design(mHigh, 6, 8000.0, 0.404, s.mShape / 10.0, sampleRate);
  }

  double Frame(const Settings& s, double angle, double x)
  {
    const double drive = s.mVyre + 0.1;
    const double inGain = std::pow(10.0, s.mInput / 20.0);
    const double outGain = std::pow(10.0, s.mOutput / 20.0);
    const double shape = s.mShape / 10.0;
    const double mix = s.mMix / 100.0;
    const double g = drive / 10.0;
    const double d = ((1e-15 + x) * inGain) * g;
    double sat;
    double dry = x;
    if (s.mOversampling)
    {
      sat = mDown.Step(Curve(2.0 * mUp.Step(d), angle));
      mDown.Step(Curve(2.0 * mUp.Step(0.0), angle));
      mDryTicks.push_back(x);
      const long n = static_cast<long>(mDryTicks.size()) - 1;
      dry = n >= 64 ? mDryTicks[n - 64] : 0.0;
    }
    else
      sat = Curve(d, angle);
    double e = ToFloat(sat);
    e = ToFloat(mLow.Step(e));
    e = ToFloat(mMid.Step(e));
    e = ToFloat(mHigh.Step(e));
    const double wet = e / inGain;
    const double p1 = std::pow(10.0, (drive / 30.0) / 20.0);
    const double p2 = std::pow(10.0, (shape / 3.0) / 20.0);
    const double y = ((((mix * wet) / p1) / p2) * outGain) / g + (1.0 - mix) * dry;
    return s.mBypass ? x : y - 1e-15;
  }
};

// A setting changed before the block that holds the frame starts (every frame, in blocks of 1).
struct Change
{
  int mFrame;
  std::function<void(Settings&)> mChange;
};

struct Case
{
  std::string mName;
  Settings mStart;
  double mSampleRate;
  int mBlockSize;
  std::vector<double> mLeft, mRight;
  std::vector<Change> mChanges;
  bool mInPlace = false; // each block's outputs written over its inputs
};

void PrintTo(const Case& c, std::ostream* os)
{
  *os << c.mName;
}

std::vector<double> Signal(int n, double f1, double f2, double level)
{
  return TestSignal(n, 48000.0, f1, f2, level);
}

// A signal with a burst of `value` at frame `at`, then silence from frame `at` + `length` on.
std::vector<double> BurstThenSilence(int n, int at, int length, double value)
{
  std::vector<double> x = Signal(n, 300.0, 5000.0, 0.8);
  for (int i = at; i < n; ++i)
    x[i] = i < at + length ? value : 0.0;
  return x;
}

std::vector<double> SignedZerosAndSubnormals(int n)
{
  std::vector<double> x(n);
  const double tiny[] = {-0.0, 0.0, 4.9e-324, -4.9e-324, 2.2e-308, -1e-310, 1e-320, -0.0};
  for (int i = 0; i < n; ++i)
    x[i] = tiny[i % 8] * (i % 3 == 0 ? 1.0 : -1.0);
  return x;
}

Settings Colour(bool oversampling)
{
  Settings s;
  s.mVyre = 50;
  s.mInput = 6;
  s.mOutput = -3;
  s.mShape = 40;
  s.mMix = 70;
  s.mOversampling = oversampling;
  return s;
}

std::vector<Case> Cases()
{
  std::vector<Case> cases;
  const Settings over = Colour(true), base = Colour(false);
  Settings full = over;
  full.mVyre = 100, full.mInput = -12, full.mOutput = 6, full.mShape = 100, full.mMix = 100;
  Settings lowest;
  lowest.mOversampling = false;

  cases.push_back(
      {"BaseRate", base, 48000.0, 300, Signal(300, 220, 5500, 0.8), Signal(300, 70, 12000, 1.7), {}});
  cases.push_back(
      {"Oversampled", over, 48000.0, 300, Signal(300, 220, 5500, 0.8), Signal(300, 70, 12000, 1.7), {}});
  cases.push_back(
      {"FullDriveAt44100", full, 44100.0, 300, Signal(300, 220, 5500, 0.8), Signal(300, 70, 12000, 1.7), {}});
  cases.push_back({"DefaultsAt96000",
                   lowest,
                   96000.0,
                   300,
                   Signal(300, 220, 5500, 0.8),
                   Signal(300, 70, 12000, 1.7),
                   {}});

  // A NaN or an infinity in the interpolation filter's history gives NaN through its zero taps until it
  // has passed the last tap, then the filter must return to the sums of finite samples at once.
  const std::pair<const char*, double> bursts[] = {
      {"Nan", kNan}, {"Inf", kInf}, {"MinusInf", -kInf}, {"Huge", 1.5e308}};
  for (const auto& [label, burst] : bursts)
    for (int length : {1, 3})
      cases.push_back({std::string(label) + "BurstOf" + std::to_string(length) + "ThenSilence",
                       over,
                       48000.0,
                       512,
                       BurstThenSilence(600, 100, length, burst),
                       BurstThenSilence(600, 131, length, -burst),
                       {}});

  // Every switch and the block-start values on consecutive frames.
  std::vector<Change> automation;
  for (int i = 40; i < 200; ++i)
  {
    const int k = i % 6;
    automation.push_back({i, [k, i](Settings& s)
                          {
                            if (k == 0)
                              s.mVyre = (i * 7) % 101;
                            else if (k == 1)
                              s.mShape = (i * 13) % 101;
                            else if (k == 2 || k == 4)
                              s.mOversampling = !s.mOversampling;
                            else if (k == 3)
                              s.mBypass = !s.mBypass;
                            else
                              s.mMix = (i * 3) % 101, s.mInput = (i % 49) - 24;
                          }});
  }
  for (int block : {1, 7, 64})
    cases.push_back({"AutomationInBlocksOf" + std::to_string(block), over, 48000.0, block,
                     Signal(260, 440, 9000, 1.1), Signal(260, 150, 3000, 0.6), automation});
  // In-place buffers through the block routes: a route must read a frame's input before it writes its output.
  cases.push_back({"BaseRateInPlaceInBlocksOf8",
                   base,
                   48000.0,
                   8,
                   Signal(300, 220, 5500, 0.8),
                   Signal(300, 70, 12000, 1.7),
                   {},
                   true});
  cases.push_back({"AutomationInPlaceInBlocksOf64", over, 48000.0, 64, Signal(260, 440, 9000, 1.1),
                   Signal(260, 150, 3000, 0.6), automation, true});
  cases.push_back({"OneBlockOf8192",
                   over,
                   48000.0,
                   8192,
                   Signal(8192, 440, 9000, 1.1),
                   Signal(8192, 150, 3000, 0.6),
                   {}});
  for (bool oversampling : {false, true})
    cases.push_back({std::string("SignedZerosAndSubnormals") + (oversampling ? "Oversampled" : "BaseRate"),
                     Colour(oversampling),
                     48000.0,
                     64,
                     SignedZerosAndSubnormals(300),
                     SignedZerosAndSubnormals(300),
                     {}});
  // A block of one frame takes a way of its own.
  for (bool oversampling : {false, true})
    cases.push_back(
        {std::string("NanAndInfBursts") + (oversampling ? "Oversampled" : "AtBaseRate") + "InBlocksOf1",
         oversampling ? over : base,
         48000.0,
         1,
         BurstThenSilence(300, 50, 3, kNan),
         BurstThenSilence(300, 61, 1, -kInf),
         {}});
  cases.push_back({"SignedZerosAndSubnormalsBaseRateInBlocksOf1",
                   base,
                   48000.0,
                   1,
                   SignedZerosAndSubnormals(100),
                   SignedZerosAndSubnormals(100),
                   {}});
  cases.push_back(
      {"Mono", over, 48000.0, 128, Signal(400, 220, 5500, 0.8), std::vector<double>(400, 0.0), {}});

  // At 16 kHz and below the high shelf's corner reaches half the rate; at a rate of 0 nothing can be
  // designed.
  for (double rate : {16000.0, 11025.0, 8000.0, 0.0, 16001.0})
    for (bool oversampling : {false, true})
    {
      Settings s = Colour(oversampling);
      s.mShape = 50;
      cases.push_back(
          {"At" + std::to_string(static_cast<int>(rate)) + (oversampling ? "Oversampled" : "BaseRate"),
           s,
           rate,
           256,
           Signal(3000, 440, 3900, 0.9),
           Signal(3000, 90, 2500, 0.5),
           {}});
    }
  return cases;
}

class SignalPathReference : public testing::TestWithParam<Case>
{
};
} // namespace

TEST_P(SignalPathReference, MatchesTheModelBitForBit)
{
  const Case& c = GetParam();
  PathRunner r;
  r.mSampleRate = c.mSampleRate;
  Settings s = c.mStart;
  Apply(s, r.Path());
  ModelChannel model[2];

  const int n = static_cast<int>(c.mLeft.size());
  // Finite input of moderate size must give finite output; non-finite input reaches it through the dry share.
  bool finiteInput = true;
  for (int i = 0; i < n; ++i)
    finiteInput = finiteInput && std::fabs(c.mLeft[i]) < 1e300 && std::fabs(c.mRight[i]) < 1e300;
  size_t nextChange = 0;
  for (int start = 0; start < n; start += c.mBlockSize)
  {
    const int len = std::min(c.mBlockSize, n - start);
    for (; nextChange < c.mChanges.size() && c.mChanges[nextChange].mFrame < start + len; ++nextChange)
      c.mChanges[nextChange].mChange(s);
    Apply(s, r.Path());

    const std::vector<double> inL(c.mLeft.begin() + start, c.mLeft.begin() + start + len);
    const std::vector<double> inR(c.mRight.begin() + start, c.mRight.begin() + start + len);
    std::vector<double> l, rr;
    int latency;
    if (c.mInPlace)
    {
      l = inL, rr = inR;
      double* io[2] = {l.data(), rr.data()};
      latency = r.mPath->ProcessAudioBlock(io, io, len, r.mSampleRate);
    }
    else
      latency = r.Run(inL, inR, l, rr);
    EXPECT_EQ(latency, s.mOversampling && !s.mBypass ? 64 : 0) << "block at " << start;

    double angle[2];
    model[0].StartBlock(s, c.mSampleRate, angle[0]);
    model[1].StartBlock(s, c.mSampleRate, angle[1]);
    for (int i = 0; i < len; ++i)
    {
      const double expectL = model[0].Frame(s, angle[0], inL[i]);
      const double expectR = model[1].Frame(s, angle[1], inR[i]);
      ASSERT_EQ(Bits(l[i]), Bits(expectL)) << "left frame " << start + i << ": " << l[i] << " vs " << expectL;
      ASSERT_EQ(Bits(rr[i]), Bits(expectR))
          << "right frame " << start + i << ": " << rr[i] << " vs " << expectR;
      if (finiteInput)
      {
        ASSERT_TRUE(std::isfinite(l[i]) && std::isfinite(rr[i])) << "frame " << start + i;
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Edges, SignalPathReference, testing::ValuesIn(Cases()),
                         [](const testing::TestParamInfo<Case>& info)
                         {
                           std::string name;
                           for (char ch : info.param.mName)
                             if (std::isalnum(static_cast<unsigned char>(ch)))
                               name += ch;
                           return name;
                         });
