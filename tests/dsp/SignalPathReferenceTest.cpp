// Compares SignalPath bit for bit with a plain re-derivation of the audio path, built on the model stages
// of ReferenceModel.h.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "DspTestUtil.h"
#include "ReferenceModel.h"

namespace
{
struct Settings
{
  double mVyre, mInput, mOutput, mShape, mMix, mOversampling, mSampleRate;
};

void PrintTo(const Settings& s, std::ostream* os)
{
  *os << "Vyre " << s.mVyre << ", Input " << s.mInput << ", Output " << s.mOutput << ", Shape " << s.mShape
      << ", Mix " << s.mMix << ", Oversampling " << s.mOversampling << ", " << s.mSampleRate << " Hz";
}

struct ModelChannel
{
  model::Halfband mUp, mDown;
  model::Biquad mLow, mMid, mHigh;
  std::vector<double> mDryHistory; // every input so far
};

double Curve(double v, double angle)
{
  const double c = std::fmax(std::fmin(v, 1.0), -1.0);
  return std::fmin(std::fmax(std::sin(c * angle) / std::sin(angle), -1.0), 1.0);
}

double ToFloat(double v)
{
  return static_cast<float>(v);
}

// The whole path for one channel over one block, with parameters held constant.
std::vector<double> Model(const Settings& s, const std::vector<double>& in)
{
  const double drive = s.mVyre + 0.1;
  const double inGain = std::pow(10.0, s.mInput / 20.0);
  const double outGain = std::pow(10.0, s.mOutput / 20.0);
  const double shape = s.mShape / 10.0;
  const double mix = s.mMix / 100.0;
  const bool over = s.mOversampling >= 1.0;
  const double angle = (drive / 200.0) * model::kPi;

  ModelChannel ch;
  ch.mLow.Design(5, 100.0 / s.mSampleRate, 0.404, shape);
  ch.mMid.Design(4, 300.0 / s.mSampleRate, 0.505, -shape);
  ch.mHigh.Design(6, 8000.0 / s.mSampleRate, 0.404, shape);

  std::vector<double> out;
  for (double x : in)
  {
    const double g = drive / 10.0;
    const double d = ((1e-15 + x) * inGain) * g;
    double sat;
    double dry = x;
    if (over)
    {
      sat = ch.mDown.Step(Curve(2.0 * ch.mUp.Step(d), angle));
      ch.mDown.Step(Curve(2.0 * ch.mUp.Step(0.0), angle));
      ch.mDryHistory.push_back(x);
      const long n = static_cast<long>(ch.mDryHistory.size()) - 1;
      dry = n >= 64 ? ch.mDryHistory[n - 64] : 0.0;
    }
    else
    {
      sat = Curve(d, angle);
    }
    double e = ToFloat(sat);
    e = ToFloat(ch.mLow.Step(e));
    e = ToFloat(ch.mMid.Step(e));
    e = ToFloat(ch.mHigh.Step(e));
    const double wet = e / inGain;
    const double p1 = std::pow(10.0, (drive / 30.0) / 20.0);
    const double p2 = std::pow(10.0, (shape / 3.0) / 20.0);
    const double y = ((((mix * wet) / p1) / p2) * outGain) / g + (1.0 - mix) * dry;
    out.push_back(y - 1e-15);
  }
  return out;
}

class SignalPathReference : public testing::TestWithParam<Settings>
{
};
} // namespace

TEST_P(SignalPathReference, MatchesTheModelBitForBit)
{
  const Settings s = GetParam();
  PathRunner r;
  r.mSampleRate = s.mSampleRate;
  r.Path().SetDrive(s.mVyre);
  r.Path().SetInputGain(s.mInput);
  r.Path().SetOutputGain(s.mOutput);
  r.Path().SetShape(s.mShape);
  r.Path().SetMix(s.mMix);
  r.Path().SetOversampling(s.mOversampling != 0.0);

  const std::vector<double> inL = TestSignal(300, s.mSampleRate, 220.0, 5500.0, 0.8);
  const std::vector<double> inR = TestSignal(300, s.mSampleRate, 70.0, 12000.0, 1.7);
  std::vector<double> l, rr;
  r.Run(inL, inR, l, rr);

  const std::vector<double> expectL = Model(s, inL);
  const std::vector<double> expectR = Model(s, inR);
  for (size_t i = 0; i < inL.size(); ++i)
  {
    ASSERT_EQ(Bits(l[i]), Bits(expectL[i])) << "left frame " << i << ": " << l[i] << " vs " << expectL[i];
    ASSERT_EQ(Bits(rr[i]), Bits(expectR[i])) << "right frame " << i << ": " << rr[i] << " vs " << expectR[i];
  }
}

INSTANTIATE_TEST_SUITE_P(Settings, SignalPathReference,
                         testing::Values(Settings{50, 6, -3, 40, 70, 0, 48000},
                                         Settings{50, 6, -3, 40, 70, 1, 48000},
                                         Settings{100, -12, 6, 100, 100, 1, 44100},
                                         Settings{0, 0, 0, 0, 100, 0, 96000}),
                         [](const testing::TestParamInfo<Settings>& info)
                         {
                           const Settings& s = info.param;
                           return std::string(s.mOversampling >= 1.0 ? "Oversampled" : "BaseRate") + "Vyre" +
                                  std::to_string(static_cast<int>(s.mVyre)) + "Mix" +
                                  std::to_string(static_cast<int>(s.mMix)) + "At" +
                                  std::to_string(static_cast<int>(s.mSampleRate));
                         });
