// End-to-end runs of vornix-render on files made with sox.
#include <gtest/gtest.h>

#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <memory>

#include "AudioFile.h"
#include "ParamIds.h"
#include "ToolRunner.h"
#include "Vornix.h"

namespace
{

using vornix::cli::AudioData;
using vornix::testing::MakeSoxFile;
using vornix::testing::ReadAudio;
using vornix::testing::RunTool;
using vornix::testing::TempDir;

// The tool's path comes from the build through the VORNIX_RENDER_PATH macro; every test below runs
// that binary rather than calling its code.
const std::string kRender = VORNIX_RENDER_PATH;

// The tool's result made in-process, independently of its code: the file run through the processor in
// consecutive blocks of blockSize frames (the last one shorter) with the test's settings.
AudioData ProcessDirectly(const AudioData& in, int blockSize, int sampleRateOverride = 0)
{
  // A sampleRateOverride of 0 keeps the file's own rate, so a 44,100 Hz file is processed at
  // 44,100 Hz unless a caller passes another rate.
  Vornix plugin(iplug::InstanceInfo{});
  plugin.InitializeProcessing(sampleRateOverride ? sampleRateOverride : in.mSampleRate, blockSize);
  // These three settings have to match the --set arguments of the first test, or the byte
  // comparison there fails.
  plugin.SetParameterValuePlain(kDrive, 70);
  plugin.SetParameterValuePlain(kShape, 35);
  plugin.SetParameterValuePlain(kOversampling, 1);
  // Copying the input carries its channel count, rate and frame count over; every sample is then
  // overwritten below.
  AudioData out = in;
  // The four buffers are sized for a whole block and reused for every block; a shorter last block
  // uses only its first n entries.
  std::vector<double> l(blockSize), r(blockSize), ol(blockSize), orr(blockSize);
  double* ins[2] = {l.data(), r.data()};
  double* outs[2] = {ol.data(), orr.data()};
  // For 4,410 frames in blocks of 100 this gives 44 full blocks and a last one of 10 frames.
  for (long long start = 0; start < in.mFrames; start += blockSize)
  {
    // The minimum is taken in long long because mFrames is long long; the result never exceeds
    // blockSize, so it fits an int.
    const int n = static_cast<int>(std::min<long long>(blockSize, in.mFrames - start));
    for (int i = 0; i < n; ++i)
    {
      // Samples are interleaved, so frame f of channel c sits at f * mChannels + c.
      l[i] = in.mSamples[(start + i) * in.mChannels];
      // A mono file feeds silence to the right input, and the right output is then discarded.
      r[i] = in.mChannels == 2 ? in.mSamples[(start + i) * 2 + 1] : 0.0;
    }
    plugin.ProcessBuffers(ins, outs, n);
    for (int i = 0; i < n; ++i)
    {
      // Only the channels the file has are written back, so a mono result keeps one sample per
      // frame.
      out.mSamples[(start + i) * in.mChannels] = ol[i];
      if (in.mChannels == 2)
        out.mSamples[(start + i) * 2 + 1] = orr[i];
    }
  }
  return out;
}

// Each test gets its own TempDir, so the fixed names in.wav and out.wav never clash between tests,
// and the folder is removed afterwards.
class RenderToolTest : public ::testing::Test
{
protected:
  TempDir mDir;
};

TEST_F(RenderToolTest, RendersStereoAndMonoBitForBitAsTheFrameworkDoes)
{
  // The same check runs for stereo and then mono; SCOPED_TRACE names the channel count that
  // failed.
  for (int channels : {2, 1})
  {
    SCOPED_TRACE(channels);
    const std::string in = mDir / "in.wav", out = mDir / "out.wav";
    // 0.1 s at 44,100 Hz is 4,410 frames, so with a block of 100 the last block is 10 frames long.
    ASSERT_TRUE(MakeSoxFile(in, 44100, channels, "synth 0.1 sine 220 sine 331 gain -3"));
    // Vyre is set by name and the fourth parameter by its index 3, so both ways of naming a
    // parameter are exercised.
    const auto result = RunTool(
        kRender, {"--block", "100", "--set", "Vyre=70", "--set", "3=35", "--set", "Oversampling=1", in, out},
        mDir.Path());
    ASSERT_EQ(result.mExitCode, 0) << result.mStderr;
    // The only stderr line reports a latency of 64 samples in the block that ends at frame 100,
    // the first block.
    EXPECT_EQ(result.StderrLines(), (std::vector<std::string>{"latency 100 64"}));

    const AudioData input = ReadAudio(in);
    const AudioData output = ReadAudio(out);
    EXPECT_EQ(output.mChannels, channels);
    EXPECT_EQ(output.mSampleRate, 44100);
    // The frame count is asserted before the comparison so that both sample buffers have the same
    // size for memcmp.
    ASSERT_EQ(output.mFrames, input.mFrames);
    const AudioData expected = ProcessDirectly(input, 100);
    // memcmp demands identical bits, so even a difference in the last bit of one sample fails the
    // test.
    EXPECT_EQ(0, std::memcmp(output.mSamples.data(), expected.mSamples.data(),
                             output.mSamples.size() * sizeof(double)));
  }
}

TEST_F(RenderToolTest, TimedChangesSplitTheirBlockAndLatencyReportsNameTheFrameAfter)
{
  const std::string in = mDir / "in.wav", out = mDir / "out.wav";
  // 2,000 frames at 48,000 Hz; the timed changes at frames 700 and 1,500 fall inside 512-frame
  // blocks.
  ASSERT_TRUE(MakeSoxFile(in, 48000, 2, "synth 2000s sine 440"));
  const auto result = RunTool(kRender,
                              {"--at", "700:Oversampling=1", "--at", "1500:Bypass=1", "--at", "1500:Mix=0",
                               "--block", "512", in, out},
                              mDir.Path());
  ASSERT_EQ(result.mExitCode, 0) << result.mStderr;
  // Blocks 0-512, 512-700, 700-1024 (reports 64), 1024-1500, 1500-1536 (bypass: reports 0), 1536-2000.
  EXPECT_EQ(result.StderrLines(), (std::vector<std::string>{"latency 1024 64", "latency 1536 0"}));
  const AudioData input = ReadAudio(in), output = ReadAudio(out);
  // The samples are interleaved stereo, so frame 1,500 starts at index 3,000; exact equality holds
  // because bypass copies the input.
  for (long long i = 1500 * 2; i < 2000 * 2; ++i)
    ASSERT_EQ(output.mSamples[i], input.mSamples[i]) << "bypass copies the input from frame 1500";
}

TEST_F(RenderToolTest, AChangeToTheValueAParameterHasLeavesTheOutputAsItIs)
{
  // The change splits a block of 2,048 frames into 100 and 1,948: the longer part must not reset the
  // oversampling filters in the middle of the stream.
  const std::string in = mDir / "in.wav", plain = mDir / "plain.wav", timed = mDir / "timed.wav";
  // 5,000 frames in blocks of 2,048 give 2,048, 2,048 and 904; the change at frame 100 sets Vyre
  // to the 50 it already has.
  ASSERT_TRUE(MakeSoxFile(in, 48000, 2, "synth 5000s sine 440 sine 1330"));
  const std::vector<std::string> settings = {"--block",        "2048",  "--set",
                                             "Oversampling=1", "--set", "Vyre=50"};
  std::vector<std::string> plainArgs = settings, timedArgs = settings;
  plainArgs.insert(plainArgs.end(), {in, plain});
  timedArgs.insert(timedArgs.end(), {"--at", "100:Vyre=50", in, timed});
  ASSERT_EQ(RunTool(kRender, plainArgs, mDir.Path()).mExitCode, 0);
  ASSERT_EQ(RunTool(kRender, timedArgs, mDir.Path()).mExitCode, 0);
  // The sample vectors are compared exactly, so any reset or rounding difference after frame 100
  // fails.
  EXPECT_EQ(ReadAudio(plain).mSamples, ReadAudio(timed).mSamples);
}

TEST_F(RenderToolTest, ProgressIsShownOnATerminalOnly)
{
  const std::string in = mDir / "in.wav", out = mDir / "out.wav";
  ASSERT_TRUE(MakeSoxFile(in, 48000, 2, "synth 40 sine 440"));
  // The program comes first because RunOnTerminal runs args[0] directly; RunTool takes the program
  // separately, hence begin() + 1 below.
  const std::vector<std::string> args = {kRender, "--set", "Oversampling=1", in, out};

  // With output going to files rather than a terminal, only the latency line is expected, for the
  // first block ending at frame 512 since no --block is given.
  const auto notTerminal = RunTool(kRender, {args.begin() + 1, args.end()}, mDir.Path());
  ASSERT_EQ(notTerminal.mExitCode, 0) << notTerminal.mStderr;
  EXPECT_EQ(notTerminal.StderrLines(), (std::vector<std::string>{"latency 512 64"}));

  vornix::testing::RunResult terminal;
  std::string error;
  // RunOnTerminal returns false only when no pseudo-terminal can be opened, and that fails the
  // test.
  if (!vornix::testing::RunOnTerminal(args, terminal, error))
    GTEST_FAIL() << error;
  // The pseudo-terminal carries both standard output and standard error, so mStdout holds the
  // progress text and the latency line together.
  const std::string& shown = terminal.mStdout;
  EXPECT_EQ(terminal.mExitCode, 0) << shown;
  EXPECT_NE(shown.find("vornix-render: "), std::string::npos) << shown;
  EXPECT_NE(shown.find("% ("), std::string::npos) << shown;
  EXPECT_NE(shown.find("latency 512 64"), std::string::npos) << shown;
  // The line is cleared at the end, so the shell's prompt starts on a clean line.
  const std::string clear = "\r\033[K";
  EXPECT_TRUE(shown.size() >= clear.size() &&
              shown.compare(shown.size() - clear.size(), clear.size(), clear) == 0)
      << shown;
}

TEST_F(RenderToolTest, BadInputNamesTheProblemAndLeavesNoOutput)
{
  const std::string good = mDir / "in.wav", three = mDir / "three.wav", out = mDir / "out.wav";
  ASSERT_TRUE(MakeSoxFile(good, 48000, 2, "synth 100s sine 440"));
  ASSERT_TRUE(MakeSoxFile(three, 48000, 3, "synth 100s sine 440"));
  const std::string missing = mDir / "missing.wav";
  struct Case
  {
    std::vector<std::string> mArgs;
    // mMentions is a substring that the single error line must contain; the last cases show that
    // the output's extension is named even when the input is missing, and that control bytes in
    // quoted input come back escaped.
    const char* mMentions;
  } const cases[] = {
      {{missing, out}, "missing.wav"},
      {{three, out}, "3 channels"},
      {{"--set", "Warmth=3", good, out}, "Warmth"},
      {{"--set", "7=1", good, out}, "'7'"},
      {{"--set", "Mix=loud", good, out}, "not a number"},
      {{"--set", "Mix=nan", good, out}, "not a number"},
      {{"--block", "0", good, out}, "block"},
      {{"--block", "12x", good, out}, "block"},
      {{"--block", " 512", good, out}, "' 512'"},
      {{"--set", "Vyre=0x10", good, out}, "not a number: '0x10'"},
      {{"--at", "0:Mix= 5", good, out}, "not a number: ' 5'"},
      {{"--set", "Mi\x1B[2Jx=1", good, out}, "'Mi\\x1B[2Jx'"},
      {{mDir / "\xFF\x07.wav", out}, "\\xFF\\x07.wav'"},
      {{"--at", "101:Mix=0", good, out}, "beyond"},
      {{"--at", "-1:Mix=0", good, out}, "frame"},
      {{"--frobnicate", good, out}, "--frobnicate"},
      {{good, out, "--set"}, "--set needs a value"},
      {{good}, "OUT.wav"},
      {{good, (mDir.Path() / "no" / "such" / "dir.wav").string()}, "cannot write"},
      {{good, mDir / "out.flac"}, "out.flac': .flac names another audio format"},
      {{missing, mDir / "OUT.Aiff"}, "OUT.Aiff': .Aiff names another audio format"},
      {{good, mDir / "take.mp3"}, "take.mp3': .mp3 names another audio format"},
      {{good, mDir / "take.8svx"}, "take.8svx': .8svx names another audio format"},
  };
  for (const Case& c : cases)
  {
    // The trace names the first argument, which tells the cases apart in a failure.
    SCOPED_TRACE(c.mArgs.front());
    const auto result = RunTool(kRender, c.mArgs, mDir.Path());
    EXPECT_NE(result.mExitCode, 0);
    // Each bad command line has to produce exactly one line on stderr.
    ASSERT_EQ(result.StderrLines().size(), 1u) << result.mStderr;
    EXPECT_NE(result.mStderr.find(c.mMentions), std::string::npos) << result.mStderr;
    // out.wav must not exist after any case, including those that name a different output.
    EXPECT_FALSE(std::filesystem::exists(out));
  }
  // Nothing temporary is left behind either.
  for (const auto& entry : std::filesystem::directory_iterator(mDir.Path()))
    EXPECT_EQ(entry.path().string().find("partial"), std::string::npos) << entry.path();
}

TEST_F(RenderToolTest, HelpPrintsTheUsageWithTheParametersOnStandardOutput)
{
  // Help wins wherever it appears, even after other settings or before an unknown option.
  const std::vector<std::string> helps[] = {
      {"--help"}, {"-h"}, {"--set", "Vyre=50", "--help"}, {"in.wav", "--block", "64", "-h", "--frobnicate"}};
  for (const auto& args : helps)
  {
    SCOPED_TRACE(args.back());
    const auto result = RunTool(kRender, args, mDir.Path());
    EXPECT_EQ(result.mExitCode, 0);
    EXPECT_EQ(result.mStderr, "");
    // rfind with position 0 returns 0 only when the output starts with the usage line.
    EXPECT_EQ(result.mStdout.rfind("usage: vornix-render [--block N]", 0), 0u) << result.mStdout;
    EXPECT_NE(result.mStdout.find(vornix::testing::kParameterHelp), std::string::npos) << result.mStdout;
    EXPECT_NE(result.mStdout.find("latency FRAME L, on standard error: the effect's latency became L samples "
                                  "in the block that ends at\nframe FRAME"),
              std::string::npos)
        << result.mStdout;
  }

  // Help that cannot be written fails; a wrong command line keeps its message.
  const std::string errPath = mDir / "err.txt";
  // Every write to /dev/full fails with ENOSPC, so the help text cannot be written; standard error
  // goes to err.txt, created with mode 0600.
  const int full = open("/dev/full", O_WRONLY), err = open(errPath.c_str(), O_WRONLY | O_CREAT, 0600);
  ASSERT_GE(full, 0);
  // Standard input is left at -1, which SpawnTool replaces with /dev/null.
  const int status = vornix::testing::WaitStatus(vornix::testing::SpawnTool({kRender, "--help"}, full, err));
  close(full);
  close(err);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status;
  EXPECT_EQ(vornix::testing::ReadTextFile(errPath),
            "vornix-render: cannot write standard output: No space left on device\n");
  // An unknown parameter given before --help is still reported, with exit code 1 and nothing on
  // standard output.
  const auto wrong = RunTool(kRender, {"--set", "Warmth=1", "--help"}, mDir.Path());
  EXPECT_EQ(wrong.mExitCode, 1);
  EXPECT_EQ(wrong.mStderr, "vornix-render: unknown parameter 'Warmth'\n");
  EXPECT_EQ(wrong.mStdout, "");
  // With no arguments at all, the usage goes to stderr and the tool exits with 2.
  const auto none = RunTool(kRender, {}, mDir.Path());
  EXPECT_EQ(none.mExitCode, 2);
  EXPECT_EQ(none.mStderr.rfind("usage: vornix-render", 0), 0u);
  EXPECT_EQ(none.mStdout, "");
}

TEST_F(RenderToolTest, AValueTheParameterDoesNotTakeIsUsedAsBeforeWithAWarning)
{
  const std::string in = mDir / "in.wav", out = mDir / "out.wav", same = mDir / "same.wav";
  ASSERT_TRUE(MakeSoxFile(in, 48000, 2, "synth 600s sine 440"));
  // Each case pairs out-of-range settings with in-range ones that must render the same file:
  // values are clamped to the range (Vyre=150 becomes 100), a two-valued parameter takes the
  // nearer or upper value (0.5 becomes 1), and exponent notation such as 1.5e2 is read; the last
  // two cases are in range and give no warning.
  const struct
  {
    std::vector<std::string> mArgs;
    std::vector<std::string> mSameAs; // settings that render the same bytes
    std::vector<std::string> mStderr;
  } cases[] = {
      {{"--set", "Vyre=150"},
       {"--set", "Vyre=100"},
       {"vornix-render: warning: Vyre=150 is not a value Vyre takes; 100 is used"}},
      {{"--set", "1=-24.5"},
       {"--set", "Input=-24"},
       {"vornix-render: warning: Input=-24.5 is not a value Input takes; -24 is used"}},
      {{"--set", "Oversampling=0.5"},
       {"--set", "Oversampling=1"},
       {"vornix-render: warning: Oversampling=0.5 is not a value Oversampling takes; 1 is used",
        "latency 512 64"}},
      {{"--at", "100:Mix=1.5e2", "--set", "Mix=20"},
       {"--at", "100:Mix=100", "--set", "Mix=20"},
       {"vornix-render: warning: Mix=1.5e2 is not a value Mix takes; 100 is used"}},
      {{"--at", "200:Bypass=-3"},
       {"--at", "200:Bypass=0"},
       {"vornix-render: warning: Bypass=-3 is not a value Bypass takes; 0 is used"}},
      {{"--set", "Vyre=1e-310"}, {"--set", "Vyre=1e-310"}, {}},
      {{"--set", "Vyre=100", "--set", "Input=-0.1", "--set", "Oversampling=0"},
       {"--set", "Vyre=100", "--set", "Input=-0.1"},
       {}},
  };
  for (const auto& c : cases)
  {
    // mArgs[1] is the first setting, which tells the cases apart in a trace.
    SCOPED_TRACE(c.mArgs[1]);
    std::vector<std::string> args = c.mArgs, sameArgs = c.mSameAs;
    args.insert(args.end(), {in, out});
    sameArgs.insert(sameArgs.end(), {in, same});
    const auto result = RunTool(kRender, args, mDir.Path());
    EXPECT_EQ(result.mExitCode, 0) << result.mStderr;
    EXPECT_EQ(result.StderrLines(), c.mStderr);
    ASSERT_EQ(RunTool(kRender, sameArgs, mDir.Path()).mExitCode, 0);
    // The whole files are compared as bytes, header included, so a warning must leave no mark on
    // the output.
    EXPECT_TRUE(vornix::testing::ReadTextFile(out) == vornix::testing::ReadTextFile(same));
  }
}

} // namespace
