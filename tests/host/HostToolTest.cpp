// End-to-end runs of vornix-host: the module's description, rendering through the module compared with
// vornix-render, the master bypass, chunks, and bad input.
#include <gtest/gtest.h>

#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sndfile.h>

#include "AudioFile.h"
#include "ToolRunner.h"

namespace
{

using nlohmann::json;
using vornix::cli::AudioData;
using vornix::testing::MakeSoxFile;
using vornix::testing::ReadAudio;
using vornix::testing::ReadTextFile;
using vornix::testing::RunResult;
using vornix::testing::RunTool;
using vornix::testing::TempDir;

const std::string kHost = VORNIX_HOST_PATH;
const std::string kRender = VORNIX_RENDER_PATH;

// The libsndfile format code of a readable file, or 0 when sf_open cannot open it; the check below
// requires WAV with float samples.
int FileFormat(const std::string& path)
{
  SF_INFO info{};
  SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
  if (!file)
    return 0;
  sf_close(file);
  return info.format;
}

class HostToolTest : public ::testing::Test
{
protected:
  // Every host run in this fixture starts in mDir, so relative names resolve there.
  RunResult Host(const std::vector<std::string>& args) { return RunTool(kHost, args, mDir.Path()); }

  // Requires exit 0 and parses standard output; json::parse throws on text that is not JSON, which
  // fails the test.
  json HostJson(const std::vector<std::string>& args)
  {
    const RunResult result = Host(args);
    EXPECT_EQ(result.mExitCode, 0) << result.mStderr;
    return json::parse(result.mStdout);
  }

  /** The values the instance holds after restoring a chunk, by parameter name. */
  std::map<std::string, double> LoadedValues(const std::string& chunkPath)
  {
    const json report = HostJson({"chunk", "load", chunkPath});
    EXPECT_EQ(report["result"], 0);
    std::map<std::string, double> values;
    for (const json& parameter : report["parameters"])
      values[parameter["name"]] = parameter["value"];
    return values;
  }

  std::string File(const std::string& name) const { return mDir / name; }

  TempDir mDir;
};

TEST_F(HostToolTest, DescribePrintsTheRegistration)
{
  const json description = HostJson({"describe"});
  EXPECT_EQ(description["result"], 0);
  EXPECT_EQ(description["assertions"], json::array());
  EXPECT_EQ(description["package_names"], json({"Vornix"}));
  EXPECT_EQ(description["maker"], "Kestrune");
  EXPECT_EQ(description["package_version"], 0x20000);
  ASSERT_EQ(description["effects"].size(), 1u);
  const json& effect = description["effects"][0];
  EXPECT_EQ(effect["id"], "com.kestrune.aax.Vornix");
  EXPECT_EQ(effect["names"], json({"Vornix"}));
  EXPECT_EQ(effect["categories"], json({0x40}));
  EXPECT_EQ(effect["procedures"], json({0, 1}));
  ASSERT_EQ(effect["components"].size(), 2u);

  // Mono first, then stereo; properties 90, 91, 116, 151 and 304 are not set.
  const struct
  {
    int mNativeId;
    int mAudioSuiteId;
    int mStemFormat;
  } expected[] = {{0x49454631, 0x49454131, 0x00000001}, {0x49454632, 0x49454132, 0x00010002}};
  for (size_t i = 0; i < 2; ++i)
  {
    SCOPED_TRACE(i);
    const json& component = effect["components"][i];
    // Keys are property numbers as strings; EXPECT_EQ compares the whole object, so an extra
    // property such as one of those listed as unset would fail the test.
    const json properties = {{"11", 0x4b737472},
                             {"12", 0x56525831},
                             {"13", expected[i].mNativeId},
                             {"14", expected[i].mAudioSuiteId},
                             {"51", expected[i].mStemFormat},
                             {"52", expected[i].mStemFormat},
                             {"56", 0},
                             {"60", 1},
                             {"300", 1},
                             {"306", 1}};
    EXPECT_EQ(component["properties"], properties);
    EXPECT_EQ(component["nodes"],
              json::parse(R"([{"type": 3, "name": "Transport", "channel_mask": 65535}])"));
    EXPECT_EQ(component["side_chain_inputs"], 0);
    EXPECT_EQ(component["meters"], json::array());
    EXPECT_EQ(component["aux_output_stems"], json::array());
    EXPECT_EQ(component["process_procedures"], 1);
  }
}

TEST_F(HostToolTest, RenderingThroughTheModuleMatchesVornixRenderBitForBit)
{
  // Shared by both tools: block 100, one parameter set by name and one by index ("3"), and two
  // timed changes at frame 250.
  const std::vector<std::string> settings = {"--block", "100",          "--set", "Vyre=70",
                                             "--set",   "3=35",         "--set", "Oversampling=1",
                                             "--at",    "250:Shape=80", "--at",  "250:Input=-4.5"};
  const struct
  {
    int mChannels;
    int mRate;
    std::vector<std::string> mConfig;
  } cases[] = {{1, 44100, {}}, {1, 44100, {"--config", "mono"}}, {2, 48000, {}}};
  for (const auto& c : cases)
  {
    SCOPED_TRACE(c.mChannels);
    const std::string in = File("in.wav"), reference = File("reference.wav"), out = File("out.wav");
    // 0.02 s is 882 frames at 44.1 kHz and 960 at 48 kHz, so the changes at frame 250 fall inside
    // the input.
    ASSERT_TRUE(MakeSoxFile(in, c.mRate, c.mChannels, "synth 0.02 sine 220 sine 331 gain -3"));
    // vornix-render takes its settings before the files; the host takes the files right after
    // "render", then the settings, then --config, which only the host takes.
    std::vector<std::string> renderArgs = settings, hostArgs = {"render"};
    renderArgs.insert(renderArgs.end(), {in, reference});
    hostArgs.insert(hostArgs.end(), {in, out});
    hostArgs.insert(hostArgs.end(), settings.begin(), settings.end());
    hostArgs.insert(hostArgs.end(), c.mConfig.begin(), c.mConfig.end());

    const RunResult rendered = RunTool(kRender, renderArgs, mDir.Path());
    ASSERT_EQ(rendered.mExitCode, 0) << rendered.mStderr;
    const RunResult hosted = Host(hostArgs);
    ASSERT_EQ(hosted.mExitCode, 0) << hosted.mStderr;
    // One line only: with a block of 100, the latency became 64 samples in the block that ends at
    // frame 100.
    EXPECT_EQ(hosted.StderrLines(), (std::vector<std::string>{"latency 100 64"}));
    EXPECT_EQ(hosted.mStderr, rendered.mStderr);

    EXPECT_EQ(FileFormat(out), SF_FORMAT_WAV | SF_FORMAT_FLOAT);
    const AudioData expected = ReadAudio(reference), actual = ReadAudio(out);
    EXPECT_EQ(actual.mChannels, c.mChannels);
    EXPECT_EQ(actual.mSampleRate, c.mRate);
    ASSERT_EQ(actual.mSamples.size(), expected.mSamples.size());
    // Compares each sample's float bit pattern with memcmp, so +0 against -0 or two different NaNs
    // count as mismatches where == would not.
    size_t mismatches = 0;
    for (size_t i = 0; i < actual.mSamples.size(); ++i)
    {
      const float want = static_cast<float>(expected.mSamples[i]);
      const float got = static_cast<float>(actual.mSamples[i]);
      mismatches += std::memcmp(&want, &got, sizeof(float)) != 0;
    }
    EXPECT_EQ(mismatches, 0u);
  }
}

TEST_F(HostToolTest, ATimedChangeToTheValueAParameterHasLeavesTheOutputAsItIs)
{
  // The change splits a block of 2,048 frames into 100 and 1,948; the host announces its largest block at
  // initialisation, so the longer part does not reset the oversampling filters in the middle of the stream.
  const std::string in = File("in.wav"), plain = File("plain.wav"), timed = File("timed.wav");
  // sox's "s" suffix counts samples: 5000 frames, several 2048-frame blocks.
  ASSERT_TRUE(MakeSoxFile(in, 48000, 2, "synth 5000s sine 440 sine 1330"));
  const std::vector<std::string> settings = {"--block",        "2048",  "--set",
                                             "Oversampling=1", "--set", "Vyre=50"};
  std::vector<std::string> plainArgs = {"render", in, plain}, timedArgs = {"render", in, timed};
  plainArgs.insert(plainArgs.end(), settings.begin(), settings.end());
  timedArgs.insert(timedArgs.end(), settings.begin(), settings.end());
  // The timed change at frame 100 sets Vyre to 50, the value it already has.
  timedArgs.insert(timedArgs.end(), {"--at", "100:Vyre=50"});
  ASSERT_EQ(Host(plainArgs).mExitCode, 0);
  ASSERT_EQ(Host(timedArgs).mExitCode, 0);
  EXPECT_EQ(ReadAudio(plain).mSamples, ReadAudio(timed).mSamples);
}

TEST_F(HostToolTest, RenderShowsProgressOnATerminalOnlyAndTheLatencyLinesAfterIt)
{
  const std::string in = File("in.wav"), out = File("out.wav");
  ASSERT_TRUE(MakeSoxFile(in, 48000, 2, "synth 40 sine 440"));
  const std::vector<std::string> args = {kHost, "render", in, out, "--set", "Oversampling=1"};

  // The same arguments without the executable; captured to a file rather than a terminal, the run
  // prints no progress, only the latency line.
  const RunResult notTerminal = Host({args.begin() + 1, args.end()});
  ASSERT_EQ(notTerminal.mExitCode, 0) << notTerminal.mStderr;
  EXPECT_EQ(notTerminal.StderrLines(), (std::vector<std::string>{"latency 512 64"}));

  RunResult terminal;
  std::string error;
  if (!vornix::testing::RunOnTerminal(args, terminal, error))
    GTEST_FAIL() << error;
  const std::string& shown = terminal.mStdout;
  EXPECT_EQ(terminal.mExitCode, 0) << shown;
  EXPECT_NE(shown.find("vornix-host: "), std::string::npos) << shown;
  EXPECT_NE(shown.find("% ("), std::string::npos) << shown;
  // The progress line is cleared before the latency lines, which come once the output is in place.
  const size_t cleared = shown.rfind("\r\033[K");
  ASSERT_NE(cleared, std::string::npos) << shown;
  EXPECT_EQ(shown.substr(cleared + 4), "latency 512 64\r\n") << shown;
}

TEST_F(HostToolTest, AFailurePartWayLeavesNoOutput)
{
  // A stream that ends before its header's length fails once the blocks before its end are rendered: one
  // longer than what is kept of it in memory.
  const std::string in = File("in.wav"), cut = File("cut.wav"), out = File("out.wav");
  ASSERT_TRUE(MakeSoxFile(in, 48000, 2, "synth 500000s sine 440"));
  const std::string bytes = ReadTextFile(in);
  // Half the bytes, while the header still gives the full length of 500000 frames.
  std::ofstream(cut, std::ios::binary) << bytes.substr(0, bytes.size() / 2);
  // The cut file is standard input ("-"), so its length is learnt only by reading to its end.
  const RunResult result = RunTool(kHost, {"render", "-", out, "--block", "256"}, mDir.Path(), cut);
  EXPECT_EQ(result.mExitCode, 1);
  ASSERT_EQ(result.StderrLines().size(), 1u) << result.mStderr;
  EXPECT_NE(result.mStderr.find("but the stream holds only"), std::string::npos) << result.mStderr;
  EXPECT_FALSE(std::filesystem::exists(out));
  // No name containing "partial" may remain, so any temporary from the failed run must be gone.
  for (const auto& entry : std::filesystem::directory_iterator(mDir.Path()))
    EXPECT_EQ(entry.path().string().find("partial"), std::string::npos) << entry.path();
}

TEST_F(HostToolTest, RunningOutOfMemoryEndsInOneLineNotAnAbort)
{
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "AddressSanitizer needs more address space than the limit leaves";
#else
  const std::string in = File("in.wav"), out = File("out.wav");
  ASSERT_TRUE(MakeSoxFile(in, 48000, 2, "synth 100s sine 440"));
  // 200 MB of address space cannot hold the buffers of a block of 2^24 frames.
  const std::string command = "ulimit -v 200000; " + vornix::testing::ShellQuote(kHost);
  const RunResult result =
      RunTool("sh", {"-c", command + " render \"$0\" \"$1\" --block 16777216", in, out}, mDir.Path());
  EXPECT_EQ(result.mExitCode, 1);
  EXPECT_EQ(result.StderrLines(), (std::vector<std::string>{"vornix-host: out of memory"}));
  EXPECT_FALSE(std::filesystem::exists(out));
#endif
}

TEST_F(HostToolTest, AModuleNamedWithoutASlashIsTheFileInTheCurrentFolder)
{
  // The module beside the host, named from its own folder; dlopen alone would search the library path.
  const std::string folder = std::filesystem::path(kHost).parent_path().string();
  // $0 is the host and $1 its folder; the module is named only by its file name.
  const RunResult result =
      RunTool("sh", {"-c", "cd \"$1\" && exec \"$0\" --module Vornix.aaxplugin describe", kHost, folder},
              mDir.Path());
  ASSERT_EQ(result.mExitCode, 0) << result.mStderr;
  EXPECT_EQ(json::parse(result.mStdout)["package_names"], json({"Vornix"}));
}

TEST_F(HostToolTest, OutputNamesOfNoOtherAudioFormatAreWrittenAsBefore)
{
  // Only the extension of another audio format is refused: these names get the bytes out.wav gets.
  const std::string in = File("in.wav");
  ASSERT_TRUE(MakeSoxFile(in, 48000, 2, "synth 300s sine 440"));
  const struct
  {
    const char* mTool;
    std::vector<std::string> mArgs;
  } tools[] = {{"vornix-render", {kRender, in}}, {"render", {kHost, "render", in}}};
  for (const auto& tool : tools)
  {
    const std::string reference = File("reference.wav");
    // Arguments without the executable, then the reference output, which the loop below replaces
    // by each name in turn.
    std::vector<std::string> args(tool.mArgs.begin() + 1, tool.mArgs.end());
    args.push_back(reference);
    ASSERT_EQ(RunTool(tool.mArgs[0], args, mDir.Path()).mExitCode, 0);
    // Upper-case ".WAV", no extension, a trailing dot, "flac" without a dot and ".flac" inside a
    // longer extension are all accepted; by contrast ".OGG" is refused in
    // BadInputNamesTheProblemAndLeavesNoOutput, so the check ignores case for other formats.
    for (const char* name : {"out.WAV", "out.rf64", "out", "out.txt", "out.", "flac", "out.flac.d"})
    {
      SCOPED_TRACE(::testing::Message() << tool.mTool << " " << name);
      args.back() = File(name);
      const RunResult result = RunTool(tool.mArgs[0], args, mDir.Path());
      ASSERT_EQ(result.mExitCode, 0) << result.mStderr;
      EXPECT_EQ(ReadTextFile(File(name)), ReadTextFile(reference));
      // Removed so each name is written afresh.
      std::filesystem::remove(File(name));
    }
  }
}

TEST_F(HostToolTest, MasterBypassPassesTheInputThroughTheFrameworksDelay)
{
  // No block has been processed when the bypass goes on, so the framework's latency, and its delay, is 0.
  const std::string in = File("in.wav"), out = File("out.wav");
  // 2000 samples of two tones, compared below sample for sample.
  ASSERT_TRUE(MakeSoxFile(in, 48000, 2, "synth 2000s sine 440 sine 97"));
  const RunResult result =
      Host({"render", in, out, "--set", "Oversampling=1", "--set", "Vyre=90", "--bypass", "--block", "256"});
  ASSERT_EQ(result.mExitCode, 0) << result.mStderr;
  // Not even a latency line, although Oversampling=1 gives one in an unbypassed render.
  EXPECT_EQ(result.mStderr, "");
  const AudioData input = ReadAudio(in), output = ReadAudio(out);
  ASSERT_EQ(output.mSamples.size(), input.mSamples.size());
  EXPECT_EQ(output.mSamples, input.mSamples);
}

TEST_F(HostToolTest, ChunksRoundTripInTheirLayout)
{
  const std::string fresh = File("fresh.bin"), changed = File("changed.bin"), again = File("again.bin");
  ASSERT_EQ(Host({"chunk", "save", fresh}).mExitCode, 0);
  const std::string freshBytes = ReadTextFile(fresh);
  // 68 bytes with all parameters at their defaults: zero everywhere except Mix.
  ASSERT_EQ(freshBytes.size(), 68u);
  std::string expected(68, '\0');
  const double mix = 100.0;
  // Mix's default of 100.0 is stored as a double starting at byte 44.
  std::memcpy(&expected[44], &mix, sizeof(mix));
  EXPECT_EQ(freshBytes, expected);
  // The same 8 bytes written out, so the byte order of the stored double is fixed and not that of
  // whatever machine runs the test.
  EXPECT_EQ(freshBytes.substr(44, 8), std::string("\0\0\0\0\0\0\x59\x40", 8));

  ASSERT_EQ(
      Host({"chunk", "save", changed, "--set", "Mix=25", "--set", "Input=-6", "--set", "Oversampling=1"})
          .mExitCode,
      0);
  const json report = HostJson({"chunk", "load", changed});
  EXPECT_EQ(report["result"], 0);
  // Seven parameters, in the order the table below lists them.
  ASSERT_EQ(report["parameters"].size(), 7u);
  const struct
  {
    const char* mId;
    const char* mName;
    double mValue;
    double mNormalized;
  } parameters[] = {{"1", "Vyre", 0, 0},  {"2", "Input", -6, 0.375}, {"3", "Output", 0, 0.5},
                    {"4", "Shape", 0, 0}, {"5", "Mix", 25, 0.25},    {"6", "Oversampling", 1, 1},
                    {"7", "Bypass", 0, 0}};
  for (size_t i = 0; i < 7; ++i)
  {
    SCOPED_TRACE(i);
    const json& parameter = report["parameters"][i];
    EXPECT_EQ(parameter["id"], parameters[i].mId);
    EXPECT_EQ(parameter["name"], parameters[i].mName);
    EXPECT_EQ(parameter["value"], parameters[i].mValue);
    EXPECT_EQ(parameter["normalized"], parameters[i].mNormalized);
  }

  // Restored and saved again, the chunk is unchanged; changes apply on top of a loaded chunk.
  ASSERT_EQ(Host({"chunk", "save", again, "--load", changed}).mExitCode, 0);
  EXPECT_EQ(ReadTextFile(again), ReadTextFile(changed));
  // --set after --load changes only Mix to 50; Input keeps the -6 that came from the chunk.
  ASSERT_EQ(Host({"chunk", "save", again, "--load", changed, "--set", "Mix=50"}).mExitCode, 0);
  EXPECT_EQ(LoadedValues(again).at("Mix"), 50);
  EXPECT_EQ(LoadedValues(again).at("Input"), -6);

  // A render from the chunk sounds like a render with the same settings.
  const std::string in = File("in.wav"), fromChunk = File("chunk.wav"), fromSettings = File("settings.wav");
  ASSERT_TRUE(MakeSoxFile(in, 48000, 2, "synth 600s sine 440"));
  // A render from the chunk and one from the same three settings give identical samples.
  ASSERT_EQ(Host({"render", in, fromChunk, "--chunk", changed}).mExitCode, 0);
  ASSERT_EQ(
      Host({"render", in, fromSettings, "--set", "Mix=25", "--set", "Input=-6", "--set", "Oversampling=1"})
          .mExitCode,
      0);
  EXPECT_EQ(ReadAudio(fromChunk).mSamples, ReadAudio(fromSettings).mSamples);
}

TEST_F(HostToolTest, ShortChunksRestoreWhatTheyHold)
{
  const std::string full = File("full.bin");
  // Every parameter up to Mix set to a value distinct from its default, so a field that a short
  // chunk leaves alone shows up as the default.
  ASSERT_EQ(Host({"chunk", "save", full, "--set", "Vyre=40", "--set", "Input=6", "--set", "Output=-3",
                  "--set", "Shape=20", "--set", "Mix=60"})
                .mExitCode,
            0);
  const std::string bytes = ReadTextFile(full);
  const struct
  {
    size_t mLength;
    std::map<std::string, double> mValues;
  } cases[] = {
      // 30 bytes: Vyre and Input complete, Output cut short (set to 0), the rest untouched.
      {30, {{"Vyre", 40}, {"Input", 6}, {"Output", 0}, {"Shape", 0}, {"Mix", 100}}},
      // 44 bytes: the four first parameters complete, Mix, the first one missing, set to 0.
      {44, {{"Vyre", 40}, {"Input", 6}, {"Output", -3}, {"Shape", 20}, {"Mix", 0}}},
      {5, {{"Vyre", 0}, {"Input", 0}, {"Output", 0}, {"Shape", 0}, {"Mix", 100}}},
      {0, {{"Vyre", 0}, {"Input", 0}, {"Output", 0}, {"Shape", 0}, {"Mix", 100}}},
  };
  for (const auto& c : cases)
  {
    SCOPED_TRACE(c.mLength);
    const std::string path = File("short.bin");
    std::ofstream(path, std::ios::binary) << bytes.substr(0, c.mLength);
    const std::map<std::string, double> values = LoadedValues(path);
    for (const auto& [name, value] : c.mValues)
      EXPECT_EQ(values.at(name), value) << name;
  }
}

TEST_F(HostToolTest, EveryCommandThatRestoresAChunkFileSaysWhenItsSizeIsNotTheInstances)
{
  const std::string saved = File("saved.bin"), chunk = File("chunk.bin"), in = File("in.wav"),
                    script = File("script.txt");
  ASSERT_EQ(Host({"chunk", "save", saved, "--set", "Vyre=40"}).mExitCode, 0);
  // The script's one line loads the same chunk file, so the editor path is checked too.
  std::ofstream(script) << "chunk load " << chunk << "\n";
  const std::string bytes = ReadTextFile(saved);
  ASSERT_TRUE(MakeSoxFile(in, 48000, 2, "synth 100s sine 440"));
  const struct
  {
    const char* mName;
    std::vector<std::string> mArgs;
  } commands[] = {
      {"chunk load", {"chunk", "load", chunk}},
      {"chunk save --load", {"chunk", "save", File("again.bin"), "--load", chunk}},
      {"render --chunk", {"render", in, File("out.wav"), "--chunk", chunk}},
      {"editor --chunk", {"editor", "--chunk", chunk}},
      {"editor script chunk load", {"editor", "--script", script}},
  };
  // Empty, cut to 30 bytes, longer than the instance's chunk, and exactly its size; only the last
  // should produce no warning.
  const std::string contents[] = {"", bytes.substr(0, 30), bytes + "trailing", bytes};
  for (const auto& command : commands)
    for (const std::string& content : contents)
    {
      SCOPED_TRACE(::testing::Message() << command.mName << ", " << content.size() << " bytes");
      // Rewritten before every run, since each command reads the file at the same path.
      std::ofstream(chunk, std::ios::binary) << content;
      const RunResult result = Host(command.mArgs);
      // The warning is all that changes: the chunk is restored and the command goes on as before.
      EXPECT_EQ(result.mExitCode, 0);
      const std::string warning = "vornix-host: warning: '" + chunk + "' holds a chunk of " +
                                  std::to_string(content.size()) + " bytes; the instance writes " +
                                  std::to_string(bytes.size()) + "\n";
      EXPECT_EQ(result.mStderr, content.size() == bytes.size() ? "" : warning);
      // Only "chunk load" prints a JSON report on standard output.
      if (command.mArgs[1] == "load")
      {
        EXPECT_EQ(json::parse(result.mStdout)["result"], 0);
      }
    }
  // A name quoted in the warning reaches the terminal with its control bytes escaped.
  const std::string raw = File("esc\x1b[2J.bin");
  std::ofstream(raw, std::ios::binary) << "short";
  EXPECT_EQ(Host({"chunk", "load", raw}).mStderr, "vornix-host: warning: '" + File("esc\\x1B[2J.bin") +
                                                      "' holds a chunk of 5 bytes; the instance writes " +
                                                      std::to_string(bytes.size()) + "\n");
}

TEST_F(HostToolTest, BadInputNamesTheProblemAndLeavesNoOutput)
{
  const std::string good = File("in.wav"), mono = File("mono.wav"), three = File("three.wav"),
                    out = File("out.wav"), missing = File("missing.wav");
  ASSERT_TRUE(MakeSoxFile(good, 48000, 2, "synth 100s sine 440"));
  ASSERT_TRUE(MakeSoxFile(mono, 48000, 1, "synth 100s sine 440"));
  ASSERT_TRUE(MakeSoxFile(three, 48000, 3, "synth 100s sine 440"));
  const std::string cutHeader = File("cut.wav");
  // The first 42 bytes of a valid WAV, not enough for its header.
  std::ofstream(cutHeader, std::ios::binary) << ReadTextFile(good).substr(0, 42);
  // Each case names a substring its single error line must contain. Among them: --set takes
  // 0-based indices, so "7" is past the seven parameters; "--at 101" lies beyond the 100-frame
  // input; and a bare "libc.so.6" is looked up as "./libc.so.6", as in
  // AModuleNamedWithoutASlashIsTheFileInTheCurrentFolder.
  const struct
  {
    std::vector<std::string> mArgs;
    const char* mMentions;
  } cases[] = {
      {{"render", missing, out}, "missing.wav"},
      {{"render", three, out}, "3 channels"},
      {{"render", cutHeader, out}, "the file holds 42 bytes, but its header needs at least"},
      {{"render", good, out, "--config", "mono"}, "mono configuration"},
      {{"render", mono, out, "--config", "stereo"}, "stereo configuration"},
      {{"render", good, out, "--config", "surround"}, "--config"},
      {{"render", good, out, "--set", "Warmth=3"}, "Warmth"},
      {{"render", good, out, "--set", "7=1"}, "'7'"},
      {{"render", good, out, "--set", "Mix=loud"}, "not a number"},
      {{"render", good, out, "--block", "0"}, "block"},
      {{"render", good, out, "--block", "\t512"}, "'\\x09512'"},
      {{"render", good, out, "--set", "Mix= 5"}, "not a number: ' 5'"},
      {{"render", good, out, "--at", "101:Mix=0"}, "beyond"},
      {{"render", good, out, "--chunk", File("missing.bin")}, "missing.bin"},
      {{"render", good, out, "--frobnicate"}, "--frobnicate"},
      {{"render", good, out, "--set"}, "--set needs a value"},
      {{"render", good}, "IN.wav and OUT.wav"},
      {{"render", good, File("no/such/dir.wav")}, "cannot write"},
      {{"render", missing, File("out.flac")}, "': .flac names another audio format"},
      {{"render", good, File("out.OGG")}, "': .OGG names another audio format"},
      {{"render", good, out, "--chunk", ""}, "--chunk needs a file name"},
      {{"chunk", "save"}, "OUT"},
      {{"chunk", "save", out, File("second.bin")}, "as well"},
      {{"chunk", "save", out, "--frobnicate"}, "--frobnicate"},
      {{"chunk", "load", File("a.bin"), File("b.bin")}, "one IN file"},
      {{"chunk", "load", "--frobnicate"}, "one IN file"},
      {{"chunk", "save", out, "--load", File("missing.bin")}, "missing.bin"},
      {{"chunk", "save", out, "--load", ""}, "--load needs a file name"},
      {{"chunk", "save", out, "--set", "Mix=x"}, "not a number"},
      {{"chunk", "save", out, "--set", "Vyre=0x10"}, "not a number: '0x10'"},
      {{"chunk", "load", File("missing.bin")}, "missing.bin"},
      {{"chunk", "copy", out}, "save or load"},
      {{"describe", "now"}, "no arguments"},
      {{"frobnicate"}, "unknown command"},
      {{"\x1B[2J"}, "unknown command '\\x1B[2J'"},
      {{"describe", "--module"}, "--module needs a value"},
      {{"--module", File("nothing.so"), "describe"}, "nothing.so"},
      {{"--module", good, "describe"}, "cannot load the module"},
      {{"--module", "libc.so.6", "describe"}, "./libc.so.6: cannot open shared object file"},
      {{"--module", FAKE_MODULE_OldSdk_PATH, "describe"}, "major version 1"},
      {{"--module", FAKE_MODULE_NoShutdown_PATH, "render", good, out}, "ACFShutdown"},
      {{"--module", FAKE_MODULE_FailingRegistration_PATH, "render", good, out}, "registration failed"},
      {{"--module", FAKE_MODULE_FailingRegistration_PATH, "chunk", "save", out}, "-20004"},
  };
  for (const auto& c : cases)
  {
    // The last argument tells the cases apart in the trace.
    SCOPED_TRACE(c.mArgs.back());
    const RunResult result = Host(c.mArgs);
    EXPECT_NE(result.mExitCode, 0);
    // Exactly one line on standard error for every kind of bad input.
    ASSERT_EQ(result.StderrLines().size(), 1u) << result.mStderr;
    EXPECT_NE(result.mStderr.find(c.mMentions), std::string::npos) << result.mStderr;
    EXPECT_EQ(result.mStdout, "");
    // out is the target of both render and chunk save; no case may leave it behind.
    EXPECT_FALSE(std::filesystem::exists(out));
  }
  // No leftover temporary from any failed run.
  for (const auto& entry : std::filesystem::directory_iterator(mDir.Path()))
    EXPECT_EQ(entry.path().string().find("partial"), std::string::npos) << entry.path();

  // A failed registration is still described, and fails the command.
  const RunResult failed = Host({"--module", FAKE_MODULE_FailingRegistration_PATH, "describe"});
  EXPECT_NE(failed.mExitCode, 0);
  EXPECT_EQ(json::parse(failed.mStdout)["result"], -20004);
  EXPECT_NE(failed.mStderr.find("AAX_ERROR_NULL_OBJECT"), std::string::npos) << failed.mStderr;

  // No arguments at all: exit status 2 and the usage text on standard error.
  const RunResult usage = Host({});
  EXPECT_EQ(usage.mExitCode, 2);
  EXPECT_NE(usage.mStderr.find("usage"), std::string::npos);
}

TEST_F(HostToolTest, HelpPrintsTheUsageWithTheParametersTheModuleDescribes)
{
  const std::string latency = "latency FRAME L, on standard error: the effect's latency became L samples in "
                              "the block that ends at\nframe FRAME";
  const struct
  {
    std::vector<std::string> mArgs;
    // Each case puts --help or -h in a different position; the last two name a module that cannot
    // be loaded or registered.
    const char* mWarning; // nullptr: the parameters are listed
  } cases[] = {
      {{"--help"}, nullptr},
      {{"-h", "frobnicate"}, nullptr},
      {{"render", "--help", "in.wav"}, nullptr},
      {{"chunk", "-h"}, nullptr},
      {{"--module", File("nothing.so"), "--help"}, "nothing.so"},
      {{"editor", "-h", "--module", FAKE_MODULE_FailingRegistration_PATH}, "registration failed"},
  };
  for (const auto& c : cases)
  {
    SCOPED_TRACE(c.mArgs.front());
    const RunResult result = Host(c.mArgs);
    EXPECT_EQ(result.mExitCode, 0);
    // rfind with position 0 is a starts-with test: the usage line opens standard output.
    EXPECT_EQ(result.mStdout.rfind("usage: vornix-host [--module PATH] COMMAND ...\n", 0), 0u)
        << result.mStdout;
    EXPECT_NE(result.mStdout.find(latency), std::string::npos) << result.mStdout;
    // The parameter list is present exactly when no warning is expected.
    EXPECT_EQ(result.mStdout.find(vornix::testing::kParameterHelp) != std::string::npos,
              c.mWarning == nullptr)
        << result.mStdout;
    if (!c.mWarning)
    {
      EXPECT_EQ(result.mStderr, "");
      continue;
    }
    ASSERT_EQ(result.StderrLines().size(), 1u) << result.mStderr;
    // The warning begins with this prefix and then gives why the module could not be used.
    EXPECT_EQ(result.mStderr.rfind("vornix-host: warning: the parameters cannot be listed: ", 0), 0u);
    EXPECT_NE(result.mStderr.find(c.mWarning), std::string::npos) << result.mStderr;
  }

  const std::string errPath = File("err.txt");
  // Standard output is /dev/full, so printing help fails with ENOSPC; standard error goes to a
  // file.
  const int full = open("/dev/full", O_WRONLY), err = open(errPath.c_str(), O_WRONLY | O_CREAT, 0600);
  ASSERT_GE(full, 0);
  const int status = vornix::testing::WaitStatus(vornix::testing::SpawnTool({kHost, "--help"}, full, err));
  close(full);
  close(err);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status;
  EXPECT_EQ(ReadTextFile(errPath), "vornix-host: cannot write standard output: No space left on device\n");
  // Only "--help" and "-h" mean help; a longer word starting with them is an unknown command.
  const RunResult wrong = Host({"--helpful"});
  EXPECT_EQ(wrong.mExitCode, 1);
  EXPECT_EQ(wrong.mStderr, "vornix-host: unknown command '--helpful'\n");
}

TEST_F(HostToolTest, AValueTheParameterDoesNotTakeIsUsedAsBeforeWithAWarning)
{
  const std::string in = File("in.wav"), out = File("out.wav"), chunk = File("chunk.bin");
  ASSERT_TRUE(MakeSoxFile(in, 48000, 2, "synth 600s sine 440"));
  // Each case lists every line expected on standard error. Index 1 names Input, the second
  // parameter, matching the 0-based indices of --set. Out-of-range values are pulled to a bound
  // (Vyre=150 gives 100, Mix=1.5e2 gives 100, Bypass=-3 gives 0), Oversampling 0.5 and 2 both give
  // 1, and exact bounds or in-range fractions pass without a warning.
  const struct
  {
    std::vector<std::string> mArgs;
    std::vector<std::string> mStderr;
  } cases[] = {
      {{"render", in, out, "--set", "Vyre=150"},
       {"vornix-host: warning: Vyre=150 is not a value Vyre takes; 100 is used"}},
      {{"render", in, out, "--set", "1=-24.5", "--set", "Oversampling=0.5"},
       {"vornix-host: warning: Input=-24.5 is not a value Input takes; -24 is used",
        "vornix-host: warning: Oversampling=0.5 is not a value Oversampling takes; 1 is used",
        "latency 512 64"}},
      {{"render", in, out, "--at", "100:Mix=1.5e2", "--at", "200:Bypass=-3"},
       {"vornix-host: warning: Mix=1.5e2 is not a value Mix takes; 100 is used",
        "vornix-host: warning: Bypass=-3 is not a value Bypass takes; 0 is used"}},
      {{"render", in, out, "--set", "Vyre=1e-310", "--set", "Input=0.1", "--set", "Output=-23.3"}, {}},
      {{"render", in, out, "--set", "Vyre=100", "--set", "Input=-24", "--set", "Bypass=1"}, {}},
      {{"chunk", "save", chunk, "--set", "Shape=-1"},
       {"vornix-host: warning: Shape=-1 is not a value Shape takes; 0 is used"}},
      {{"chunk", "save", chunk, "--set", "Vyre=1e-310"}, {}},
      {{"editor", "--set", "Oversampling=2"},
       {"vornix-host: warning: Oversampling=2 is not a value Oversampling takes; 1 is used"}},
  };
  for (const auto& c : cases)
  {
    SCOPED_TRACE(c.mArgs[c.mArgs.size() - 1]);
    const RunResult result = Host(c.mArgs);
    EXPECT_EQ(result.mExitCode, 0) << result.mStderr;
    EXPECT_EQ(result.StderrLines(), c.mStderr);
  }
  EXPECT_NEAR(LoadedValues(chunk).at("Vyre"), 1e-310, 1e-320); // through a subnormal normalised value

  // What is done with the value stays: the render and the chunk are those of the value used.
  const std::string same = File("same.wav"), sameChunk = File("same.bin");
  // Vyre=150 and a timed Input=-30 must render byte for byte like Vyre=100 and Input=-24, the
  // values the warnings report as used.
  ASSERT_EQ(Host({"render", in, out, "--set", "Vyre=150", "--at", "100:Input=-30"}).mExitCode, 0);
  ASSERT_EQ(Host({"render", in, same, "--set", "Vyre=100", "--at", "100:Input=-24"}).mExitCode, 0);
  EXPECT_TRUE(ReadTextFile(out) == ReadTextFile(same));
  // Mix=-5 is saved as Mix=0, so the two chunks are identical.
  ASSERT_EQ(Host({"chunk", "save", chunk, "--set", "Mix=-5"}).mExitCode, 0);
  ASSERT_EQ(Host({"chunk", "save", sameChunk, "--set", "Mix=0"}).mExitCode, 0);
  EXPECT_EQ(ReadTextFile(chunk), ReadTextFile(sameChunk));
}

} // namespace
