// The parameter-change hook as the framework calls it, and block processing through the framework.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "ParamIds.h"
#include "Vornix.h"

namespace
{

// Records every hook call, then runs the plug-in's own hook.
class RecordingVornix : public Vornix
{
public:
  RecordingVornix()
    : Vornix(iplug::InstanceInfo{})
  {
  }
  using Vornix::OnParamChange;
  void OnParamChange(int paramIdx) override
  {
    mCalls.push_back(paramIdx);
    Vornix::OnParamChange(paramIdx);
  }
  void SetLatency(int latency) override
  {
    mLatencyReports.push_back(latency);
    Vornix::SetLatency(latency);
  }
  std::vector<int> mCalls;
  std::vector<int> mLatencyReports;
};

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

TEST(HookTest, ConstructionAndInitialisationCallNoHook)
{
  RecordingVornix plugin;
  plugin.InitializeProcessing(48000.0, 64);
  EXPECT_TRUE(plugin.mCalls.empty());
  const ProcessingValues& v = plugin.GetSignalPath().mValues;
  EXPECT_EQ(v.mDrive.load(), 0.1);
  EXPECT_EQ(v.mMix.load(), 1.0);
  EXPECT_EQ(v.mActive.load(), 1);
}

TEST(HookTest, HostChangesReachTheProcessingValuesAfterTheValueIsStored)
{
  RecordingVornix plugin;
  plugin.SetParameterValuePlain(kDrive, 50.0);
  plugin.SetParameterValue(kInput, 0.75); // normalised: +12 dB
  plugin.SetParameterValuePlain(kOversampling, 0.7);
  plugin.SetParameterValuePlain(kMix, 250.0);
  EXPECT_EQ(plugin.mCalls, (std::vector<int>{kDrive, kInput, kOversampling, kMix}));
  const ProcessingValues& v = plugin.GetSignalPath().mValues;
  EXPECT_EQ(v.mDrive.load(), 50.0 + 0.1);
  EXPECT_EQ(v.mInputGain.load(), std::pow(10.0, 12.0 / 20.0));
  EXPECT_EQ(v.mOversampling.load(), 2); // 0.7 rounds to the step 1
  EXPECT_EQ(v.mLatencySamples.load(), 64);
  EXPECT_EQ(v.mMix.load(), 1.0); // clamped to 100 before the hook ran
}

TEST(HookTest, IndicesOutsideTheListReadNoParameter)
{
  RecordingVornix plugin;
  plugin.OnParamChange(kNumParams);
  plugin.OnParamChange(-1);
  plugin.SetParameterValuePlain(99, 1.0);
  EXPECT_EQ(plugin.GetSignalPath().mValues.mDrive.load(), 0.1);
}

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
  plugin.SetParameterValuePlain(kOversampling, 1);
  plugin.SetParameterValuePlain(kMix, 0);
  Block first(16);
  for (int i = 0; i < 16; ++i)
    first.mInL[i] = first.mInR[i] = 0.5;
  first.Run(plugin);
  // A longer block restarts the dry delays: its first 64 frames carry no dry signal of the earlier block.
  Block second(80);
  second.Run(plugin);
  EXPECT_EQ(plugin.GetBlockSize(), 80);
  for (int i = 0; i < 80; ++i)
    ASSERT_EQ(second.mOutL[i], 0.0 - 1e-15) << i;
}

} // namespace
