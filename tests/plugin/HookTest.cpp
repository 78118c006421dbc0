// The parameter-change hook as the framework calls it, and block processing through the framework.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <vector>

#include "ParamIds.h"
#include "RendersLike.h"
#include "SwitchParameter.h"
#include "Vornix.h"

namespace
{

using vornix::dsp::SignalPath;
using vornix::testing::MakeReference;
using vornix::testing::RendersLike;

// Records every hook call, then runs the plug-in's own hook.
class RecordingVornix : public Vornix
{
public:
  // Builds the plug-in from an empty InstanceInfo. Both vectors start empty, so any entry in them
  // was made after construction.
  RecordingVornix()
    : Vornix(iplug::InstanceInfo{})
  {
  }
  using Vornix::OnParamChange;
  void OnParamChange(int paramIdx) override
  {
    // The index is recorded before the plug-in's own hook runs, and the call is then forwarded
    // unchanged, so the rendering matches that of a plug-in without the recording.
    mCalls.push_back(paramIdx);
    Vornix::OnParamChange(paramIdx);
  }
  void SetLatency(int latency) override
  {
    // Each latency the plug-in announces is kept in order. Forwarding it keeps GetLatency in step,
    // which RendersLike compares against the reference.
    mLatencyReports.push_back(latency);
    Vornix::SetLatency(latency);
  }
  std::vector<int> mCalls;
  std::vector<int> mLatencyReports;
};

// Four zero-filled buffers of one length, run as a stereo pair. The frame count passed on is the
// left input's length, so all four must stay the same size.
struct Block
{
  explicit Block(int n)
    : mInL(n)
    , mInR(n)
    , mOutL(n)
    , mOutR(n)
  {
  }
  void Run(iplug::IPlugProcessor& processor)
  {
    double* in[2] = {mInL.data(), mInR.data()};
    double* out[2] = {mOutL.data(), mOutR.data()};
    processor.ProcessBuffers(in, out, static_cast<int>(mInL.size()));
  }
  std::vector<double> mInL, mInR, mOutL, mOutR;
};

// RendersLike needs a plug-in that has not processed yet, so the hook check comes first. Rendering
// like a default signal path shows that initialisation left every default in place.
TEST(HookTest, ConstructionAndInitialisationCallNoHook)
{
  RecordingVornix plugin;
  plugin.InitializeProcessing(48000.0, 64);
  EXPECT_TRUE(plugin.mCalls.empty());
  auto defaults = MakeReference();
  EXPECT_TRUE(RendersLike(plugin, *defaults));
}

TEST(HookTest, HostChangesReachTheProcessingValuesAfterTheValueIsStored)
{
  RecordingVornix plugin;
  plugin.SetParameterValuePlain(kDrive, 50.0);
  plugin.SetParameterValue(kInput, 0.75); // normalised: +12 dB
  plugin.SetParameterValuePlain(kOversampling, 0.7);
  plugin.SetParameterValuePlain(kMix, 250.0);
  // The hook runs once per set call, in the order of the calls, and receives the parameter's
  // index.
  EXPECT_EQ(plugin.mCalls, (std::vector<int>{kDrive, kInput, kOversampling, kMix}));
  auto expected = MakeReference();
  expected->SetDrive(50.0);
  expected->SetInputGain(12.0);
  expected->SetOversampling(true); // 0.7 rounds to the step 1
  expected->SetMix(100.0);         // clamped to 100 before the hook ran
  EXPECT_TRUE(RendersLike(plugin, *expected));
  // One report of 64, the latency that switching oversampling on brings. No other setting here
  // reported one.
  EXPECT_EQ(plugin.mLatencyReports, (std::vector<int>{64}));
}

// Every parameter reaches its own setter and no other: each case renders like a signal path given only
// that setting.
TEST(HookTest, EachParameterReachesItsSetter)
{
  // Each case pairs a plain value for one parameter with a setter call that gives the reference
  // the same setting. The lambdas capture nothing, so they convert to plain function pointers.
  struct Case
  {
    int mIdx;
    double mValue;
    void (*mSet)(SignalPath&);
  };
  const Case cases[] = {
      {kDrive, 80.0, [](SignalPath& p) { p.SetDrive(80.0); }},
      {kInput, -7.0, [](SignalPath& p) { p.SetInputGain(-7.0); }},
      {kOutput, 5.0, [](SignalPath& p) { p.SetOutputGain(5.0); }},
      {kShape, 70.0, [](SignalPath& p) { p.SetShape(70.0); }},
      {kMix, 40.0, [](SignalPath& p) { p.SetMix(40.0); }},
      {kOversampling, 1.0, [](SignalPath& p) { p.SetOversampling(true); }},
      {kBypass, 1.0, [](SignalPath& p) { p.SetBypass(true); }},
  };
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.mIdx);
    // A fresh plug-in for each case, so a setting from an earlier case cannot carry over.
    RecordingVornix plugin;
    plugin.InitializeProcessing(44100.0, 256);
    plugin.SetParameterValuePlain(c.mIdx, c.mValue);
    auto expected = MakeReference();
    c.mSet(*expected);
    EXPECT_TRUE(RendersLike(plugin, *expected));
  }
}

// Oversampling and Bypass values truncate toward zero; only 0 and 1 count, anything else changes nothing.
TEST(HookTest, SwitchValuesTruncateAndIgnoreOtherValues)
{
  const double nan = std::nan("");
  const double inf = std::numeric_limits<double>::infinity();
  // mRead tells whether ReadSwitch accepts the value, and mOn is the state it then stores.
  struct Case
  {
    double mValue;
    bool mRead, mOn;
  };
  const Case cases[] = {
      {1.0, true, true},
      {1.5, true, true},
      {1.9, true, true},
      {0.0, true, false},
      {0.5, true, false},
      {-0.5, true, false},
      {-0.0, true, false},
      {2.0, false, false},
      {-1.0, false, false},
      {nan, false, false},
      {inf, false, false},
      {-inf, false, false},
      {4294967296.0, false, false}, // 2^32: wraps to 0 if narrowed through 64 bits
      {4294967297.0, false, false}, // 2^32 + 1: would wrap to 1
  };
  for (const Case& c : cases)
    for (bool prior : {false, true})
    {
      // Each value is tried with both prior states. A refused value must leave the flag as it was,
      // and an accepted one must overwrite it: 0.5 with prior true ends false.
      SCOPED_TRACE(testing::Message() << c.mValue << " prior " << prior);
      bool on = prior;
      EXPECT_EQ(vornix::ReadSwitch(c.mValue, on), c.mRead);
      EXPECT_EQ(on, c.mRead ? c.mOn : prior);
    }
}

// kNumParams is one past the last index. Neither it, -1 nor 99 may change any setting, so the
// plug-in still renders like a default path.
TEST(HookTest, IndicesOutsideTheListReadNoParameter)
{
  RecordingVornix plugin;
  plugin.OnParamChange(kNumParams);
  plugin.OnParamChange(-1);
  plugin.SetParameterValuePlain(99, 1.0);
  auto defaults = MakeReference();
  EXPECT_TRUE(RendersLike(plugin, *defaults));
}

// The block matches the initialised size of 32, so no reset is involved. The first block reports
// nothing because the latency stays 0. Oversampling brings one report of 64 across two blocks, and
// bypass brings one of 0.
TEST(HookTest, LatencyIsReportedOnceWhenItChanges)
{
  RecordingVornix plugin;
  plugin.InitializeProcessing(48000.0, 32);
  Block block(32);
  block.Run(plugin);
  EXPECT_TRUE(plugin.mLatencyReports.empty());
  plugin.SetParameterValuePlain(kOversampling, 1);
  block.Run(plugin);
  block.Run(plugin);
  plugin.SetParameterValuePlain(kBypass, 1);
  block.Run(plugin);
  EXPECT_EQ(plugin.mLatencyReports, (std::vector<int>{64, 0}));
  EXPECT_EQ(plugin.GetLatency(), 0);
}

TEST(HookTest, BlockLongerThanTheBlockSizeResetsFirst)
{
  RecordingVornix plugin;
  plugin.InitializeProcessing(48000.0, 16);
  // With Mix at 0 only the dry signal is output, and oversampling on gives the dry path its delay.
  // The first block fills that delay with 0.5.
  plugin.SetParameterValuePlain(kOversampling, 1);
  plugin.SetParameterValuePlain(kMix, 0);
  Block first(16);
  for (int i = 0; i < 16; ++i)
    first.mInL[i] = first.mInR[i] = 0.5;
  first.Run(plugin);
  // A longer block restarts the dry delays: its first 64 frames carry no dry signal of the earlier block.
  Block second(80);
  second.Run(plugin);
  // The 80-frame block raised the block size the framework holds from the initialised 16.
  EXPECT_EQ(plugin.GetBlockSize(), 80);
  for (int i = 0; i < 80; ++i)
    ASSERT_EQ(second.mOutL[i], 0.0 - 1e-15) << i;
}

} // namespace
