// Both tools on input through a pipe: a stream is read as the same file is, one cut short is refused, and
// none leaves a tool running for ever.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sndfile.h>

#include "AudioFile.h"
#include "ToolRunner.h"

namespace
{

using vornix::cli::AudioData;
using vornix::testing::ReadAudio;
using vornix::testing::ReadTextFile;
using vornix::testing::RunResult;
using vornix::testing::RunTool;
using vornix::testing::ShellQuote;
using vornix::testing::TempDir;

struct Tool
{
  std::string mPath;
  std::string mCommand; // "" or the host's "render"
};

const Tool kTools[] = {{VORNIX_RENDER_PATH, ""}, {VORNIX_HOST_PATH, "render"}};

// More frames than the 1 MiB that a tool keeps of a stream holds at 4 bits a sample in stereo (twice as many
// in mono).
constexpr int kLongFrames = 1200000;
constexpr int kShortFrames = 4800;

class StreamInputTest : public ::testing::Test
{
protected:
  /** frames frames of noise, as libsndfile writes them in format; the file's path. */
  std::string Written(const std::string& name, int format, int channels, int frames)
  {
    const std::string path = mDir / name;
    vornix::testing::WriteNoise(path, format, channels, frames, 8000, 0.25);
    return path;
  }

  std::string Cut(const std::string& path, size_t size)
  {
    const std::string cut = path + ".cut" + std::to_string(size);
    std::ofstream(cut, std::ios::binary) << ReadTextFile(path).substr(0, size);
    return cut;
  }

  /** Runs tool on in, or with source (a shell command) piped to its standard input as "-", under a timeout:
   *  a run that does not end fails with the exit status 124. */
  RunResult Run(const Tool& tool, const std::string& in, const std::string& source = "")
  {
    std::string command = "timeout 60 " + ShellQuote(tool.mPath) + " " + tool.mCommand + " " +
                          ShellQuote(source.empty() ? in : "-") + " " + ShellQuote(Out());
    return RunTool("sh", {"-c", source.empty() ? command : source + " | " + command}, mDir.Path());
  }

  std::string Out() const { return mDir / "out.wav"; }

  TempDir mDir;
};

TEST_F(StreamInputTest, AStreamIsReadAsItsFileIs)
{
  const std::string pcm = Written("pcm.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 2, kShortFrames);
  // 16-bit samples take four times the bytes of 4-bit ones.
  const std::string longPcm = Written("long.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 2, kLongFrames / 4);
  const auto sox = [](const std::string& in, const char* type)
  { return "sox " + ShellQuote(in) + " -t " + type + " -"; };
  // sox gives a WAV the placeholder length only when it does not know the length of its input.
  const auto soxUnknown = [](const std::string& in)
  {
    const std::string raw = "-t raw -r 8000 -c 2 -b 16 -e signed";
    return "sox " + ShellQuote(in) + " " + raw + " - | sox " + raw + " - -t wav - 2>/dev/null";
  };
  const auto cat = [](const std::string& in) { return "cat " + ShellQuote(in); };
  // Each stream against the file whose render it must give.
  std::vector<std::pair<std::string, std::string>> rows = {
      {pcm, sox(pcm, "wav")},  {pcm, sox(pcm, "aiff")},         {pcm, sox(pcm, "aifc")},
      {pcm, soxUnknown(pcm)},  {longPcm, sox(longPcm, "aiff")}, {longPcm, soxUnknown(longPcm)},
      {longPcm, cat(longPcm)},
  };
  // Whole files that libsndfile reads from memory but not from a pipe.
  for (const auto& [name, format, channels] : std::vector<std::tuple<const char*, int, int>>{
           {"g721.au", SF_FORMAT_AU | SF_FORMAT_G721_32, 1},
           {"pcm.rf64", SF_FORMAT_RF64 | SF_FORMAT_PCM_24, 2},
           {"pcm.caf", SF_FORMAT_CAF | SF_FORMAT_PCM_16, 2},
           {"pcm.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 2},
           {"gsm.wav", SF_FORMAT_WAV | SF_FORMAT_GSM610, 1},
           {"alac.caf", SF_FORMAT_CAF | SF_FORMAT_ALAC_16, 2},
           {"ima.w64", SF_FORMAT_W64 | SF_FORMAT_IMA_ADPCM, 2},
           {"long-ima.wav", SF_FORMAT_WAV | SF_FORMAT_IMA_ADPCM, 2},
       })
  {
    const std::string file =
        Written(name, format, channels, std::string(name).rfind("long", 0) == 0 ? kLongFrames : kShortFrames);
    rows.emplace_back(file, cat(file));
  }
  for (const Tool& tool : kTools)
    for (const auto& [file, source] : rows)
    {
      SCOPED_TRACE(tool.mPath + ": " + source);
      const RunResult expected = Run(tool, file);
      ASSERT_EQ(expected.mExitCode, 0) << expected.mStderr;
      const AudioData want = ReadAudio(Out());
      std::filesystem::remove(Out());
      const RunResult result = Run(tool, "", source);
      ASSERT_EQ(result.mExitCode, 0) << result.mStderr;
      const AudioData got = ReadAudio(Out());
      EXPECT_EQ(got.mFrames, want.mFrames);
      EXPECT_TRUE(got.mSamples == want.mSamples);
      std::filesystem::remove(Out());
    }
}

TEST_F(StreamInputTest, AStreamCutShortIsRefusedInOneLine)
{
  struct Row
  {
    std::string mSource;
    std::string mMentions;
  };
  std::vector<Row> rows;
  const auto cat = [](const std::string& in) { return "cat " + ShellQuote(in); };
  // Encodings whose decoder makes up the samples after a cut, cut short in memory and past the bytes kept.
  for (bool longer : {false, true})
    for (const auto& [name, format, channels] : std::vector<std::tuple<std::string, int, int>>{
             {"ima.wav", SF_FORMAT_WAV | SF_FORMAT_IMA_ADPCM, 2},
             {"ms.wav", SF_FORMAT_WAV | SF_FORMAT_MS_ADPCM, 2},
             {"g721.wav", SF_FORMAT_WAV | SF_FORMAT_G721_32, 1},
             {"ima.aiff", SF_FORMAT_AIFF | SF_FORMAT_IMA_ADPCM, 2},
         })
    {
      const int frames = longer ? kLongFrames * 2 / channels : kShortFrames;
      const std::string file = Written(std::to_string(frames) + name, format, channels, frames);
      rows.push_back({cat(Cut(file, std::filesystem::file_size(file) - 2000)), "but the stream holds only"});
    }
  // W64 cut anywhere past its header.
  const std::string w64 = Written("pcm.w64", SF_FORMAT_W64 | SF_FORMAT_PCM_16, 2, kShortFrames);
  for (size_t size : {size_t{104}, size_t{9000}, std::filesystem::file_size(w64) - 1})
    rows.push_back({cat(Cut(w64, size)), "but the stream holds only"});
  // Short 8SVX and SDS files that libsndfile reads for ever from a pipe.
  const std::string svx = Written("pcm.svx", SF_FORMAT_SVX | SF_FORMAT_PCM_16, 1, kShortFrames);
  for (size_t size : {13, 50, 99})
    rows.push_back(
        {cat(Cut(svx, size)), "its header is incomplete: the stream holds " + std::to_string(size)});
  const std::string sds = Written("pcm.sds", SF_FORMAT_SDS | SF_FORMAT_PCM_16, 1, kShortFrames);
  for (size_t size : {12, 20})
    rows.push_back({cat(Cut(sds, size)), "its header is incomplete or gives values that cannot be read"});
  for (const Tool& tool : kTools)
    for (const Row& row : rows)
    {
      SCOPED_TRACE(tool.mPath + ": " + row.mSource);
      const RunResult result = Run(tool, "", row.mSource);
      EXPECT_EQ(result.mExitCode, 1);
      ASSERT_EQ(result.StderrLines().size(), 1u) << result.mStderr;
      EXPECT_NE(result.mStderr.find(row.mMentions), std::string::npos) << result.mStderr;
      EXPECT_FALSE(std::filesystem::exists(Out()));
    }
  // A longer cut SDS is not refused (its header is not checked), but it ends, as the file does.
  for (const Tool& tool : kTools)
  {
    const std::string cut = Cut(sds, 28);
    const int fileExit = Run(tool, cut).mExitCode;
    std::filesystem::remove(Out());
    EXPECT_EQ(Run(tool, "", cat(cut)).mExitCode, fileExit) << tool.mPath;
    std::filesystem::remove(Out());
  }
}

TEST_F(StreamInputTest, StandardInputClosedIsABadDescriptor)
{
  for (const Tool& tool : kTools)
  {
    SCOPED_TRACE(tool.mPath);
    const RunResult result = RunTool(
        "sh", {"-c", ShellQuote(tool.mPath) + " " + tool.mCommand + " - " + ShellQuote(Out()) + " <&-"},
        mDir.Path());
    EXPECT_EQ(result.mExitCode, 1);
    EXPECT_EQ(result.StderrLines().size(), 1u) << result.mStderr;
    EXPECT_NE(result.mStderr.find("cannot read '-': Bad file descriptor"), std::string::npos)
        << result.mStderr;
  }
}

} // namespace
