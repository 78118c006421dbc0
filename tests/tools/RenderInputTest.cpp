// vornix-render on inputs whose headers lie or give no length, and on runs that fail part-way.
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
using vornix::testing::RunTool;
using vornix::testing::TempDir;

const std::string kRender = VORNIX_RENDER_PATH;
// Written into the WAV's RIFF and data sizes or the AU's data size, it stands for a length the
// header does not give.
constexpr uint32_t kUnknown = 0xFFFFFFFF;
constexpr int kFrames = 4800;

// Appends the low bytes of value, least significant first unless bigEndian: Put(out, 0x1234, 2)
// adds 0x34 then 0x12, and with bigEndian 0x12 then 0x34.
void Put(std::string& out, uint64_t value, int bytes, bool bigEndian = false)
{
  for (int i = 0; i < bytes; ++i)
    out += static_cast<char>(value >> (8 * (bigEndian ? bytes - 1 - i : i)));
}

// 16-bit stereo samples of a slow ramp, little- or big-endian.
std::string Samples(bool bigEndian)
{
  std::string data;
  for (int i = 0; i < kFrames; ++i)
  {
    // The cast to uint16_t wraps the right channel's negative values, so frame 1 holds 5 and
    // 65533, the 16-bit pattern of -3. Each frame takes 4 bytes, 19200 in all.
    Put(data, static_cast<uint16_t>(i * 5), 2, bigEndian);
    Put(data, static_cast<uint16_t>(-i * 3), 2, bigEndian);
  }
  return data;
}

struct WavHeader
{
  // The defaults are true to the ramp: the data is 4800 frames of 4 bytes, 19200, and the RIFF
  // size adds the 36 header bytes that follow its own field, giving 19236.
  uint32_t mRiffSize = 36 + kFrames * 4;
  uint32_t mDataSize = kFrames * 4;
  uint16_t mFormat = 1;
  uint16_t mBits = 16;
  uint32_t mRate = 48000;
};

// A WAV of the ramp; the header says what the fields say, whatever the data.
std::string Wav(const WavHeader& h, size_t keepDataBytes = kFrames * 4)
{
  // The header is 44 bytes. keepDataBytes cuts the samples whatever mDataSize says, so Wav({},
  // 9600) claims 19200 bytes but holds only 9600.
  std::string out = "RIFF";
  Put(out, h.mRiffSize, 4);
  out += "WAVEfmt ";
  Put(out, 16, 4);
  Put(out, h.mFormat, 2);
  // With two channels of 2 bytes each, the block alignment is 4 and the byte rate is four times
  // mRate.
  Put(out, 2, 2);
  Put(out, h.mRate, 4);
  Put(out, h.mRate * 4, 4);
  Put(out, 4, 2);
  Put(out, h.mBits, 2);
  out += "data";
  Put(out, h.mDataSize, 4);
  return out + Samples(false).substr(0, keepDataBytes);
}

// An AU stream of the ramp whose header gives no length, as a streaming writer makes it.
std::string AuStream()
{
  std::string out = ".snd";
  // Five big-endian fields follow the magic. The first is the 24-byte header size (4 magic bytes
  // plus five 4-byte fields) and the second is the unknown data size.
  for (uint32_t field : {24u, kUnknown, 3u, 48000u, 2u})
    Put(out, field, 4, true);
  return out + Samples(true);
}

std::string WriteFixture(const TempDir& dir, const std::string& name, const std::string& bytes)
{
  const std::string path = dir / name;
  // The temporary stream flushes and closes at the end of the statement, so the file is whole
  // before its path is returned.
  std::ofstream(path, std::ios::binary) << bytes;
  return path;
}

// kFrames frames of noise as libsndfile writes them in format.
std::string Written(const TempDir& dir, int format, int channels)
{
  const std::string path = dir / "written";
  if (!vornix::testing::WriteNoise(path, format, channels, kFrames, 48000, 0.5))
    return "";
  const std::string bytes = vornix::testing::ReadTextFile(path);
  // An empty result means WriteNoise failed. The file is removed so that the next call can reuse
  // its name.
  std::filesystem::remove(path);
  return bytes;
}

TEST(RenderInputTest, StreamsWithoutALengthAreReadToTheirEnd)
{
  TempDir dir;
  // The render of the WAV whose header gives its real length is the reference that each stream
  // must match sample for sample.
  const std::string proper = WriteFixture(dir, "proper.wav", Wav({}));
  const std::string expected = dir / "expected.wav";
  ASSERT_EQ(RunTool(kRender, {"--set", "Vyre=60", proper, expected}, dir.Path()).mExitCode, 0);
  const AudioData want = ReadAudio(expected);

  WavHeader unknown;
  unknown.mRiffSize = unknown.mDataSize = kUnknown;
  const std::string wavStream = WriteFixture(dir, "stream.wav", Wav(unknown));
  const std::string auStream = WriteFixture(dir, "stream.au", AuStream());
  for (const std::string& source : {wavStream, auStream})
    for (bool piped : {true, false})
    {
      SCOPED_TRACE(source + (piped ? " through a pipe" : " as a file"));
      const std::string out = dir / "out.wav";
      // When piped, the tool reads '-' and the fixture comes on standard input, which cannot be
      // seeked. Read either way, the stream must end at its true 4800 frames.
      const auto result =
          RunTool(kRender, {"--set", "Vyre=60", piped ? "-" : source, out}, dir.Path(), piped ? source : "");
      ASSERT_EQ(result.mExitCode, 0) << result.mStderr;
      const AudioData got = ReadAudio(out);
      ASSERT_EQ(got.mFrames, kFrames);
      EXPECT_EQ(got.mSamples, want.mSamples);
      std::filesystem::remove(out);
    }
}

TEST(RenderInputTest, InputThatLiesIsAnErrorThatSaysWhatIsWrongAndLeavesNoOutput)
{
  TempDir dir;
  WavHeader zeroRate, float16;
  zeroRate.mRate = 0;
  float16.mFormat = 3;
  WavHeader unknown;
  unknown.mRiffSize = unknown.mDataSize = kUnknown;
  // Keeps half the data: the header claims 19200 bytes, but the file holds 9600.
  const std::string truncated = WriteFixture(dir, "truncated.wav", Wav({}, kFrames * 2));
  const std::string empty = WriteFixture(dir, "empty.wav", Wav({}, 0));
  const std::string stream = WriteFixture(dir, "stream.wav", Wav(unknown));
  struct Case
  {
    std::vector<std::string> mArgs;
    std::string mStdin;
    // mMentions must appear in the single error line, and mAlso is a second fragment that must
    // also appear there.
    std::string mMentions;
    std::string mAlso = "";
  };
  // The --at case uses the stream without a length, so frame 4801 proves out of range only once
  // its 4800 frames are read. The cut42 case ends two bytes short of the 44-byte WAV header.
  std::vector<Case> cases = {
      {{truncated}, "", "claims 19200 bytes, but the file holds only 9600"},
      {{empty}, "", "holds only 0"},
      {{"-"}, truncated, "claims 19200 bytes, but the stream holds only 9600 after its header"},
      {{WriteFixture(dir, "rate0.wav", Wav(zeroRate))}, "", "sample rate of 0"},
      {{WriteFixture(dir, "float16.wav", Wav(float16))}, "", "floating-point samples of 16 bits"},
      {{WriteFixture(dir, "noise.wav", "not a sound file at all")}, "", "not a sound file"},
      {{dir.Path().string()}, "", "Is a directory"},
      {{"--at", "4801:Mix=0", "-"}, stream, "--at frame 4801 is beyond the file's 4800 frames"},
      {{"-"},
       WriteFixture(dir, "cut42.wav", Wav({}).substr(0, 42)),
       "the stream holds 42 bytes, but its header needs at least 44"},
  };
  // Files cut inside the header, in the middle of the data and by their last byte, in every container with
  // samples of a fixed size: libsndfile puts the samples last, so where they start follows from the size.
  const struct
  {
    const char* mName;
    int mFormat;
    int mSampleBytes;
    int mChannels = 2;
  } containers[] = {
      {"wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 2},   {"float.wav", SF_FORMAT_WAV | SF_FORMAT_FLOAT, 4},
      {"rf64", SF_FORMAT_RF64 | SF_FORMAT_PCM_24, 3}, {"aiff", SF_FORMAT_AIFF | SF_FORMAT_PCM_16, 2},
      {"aifc", SF_FORMAT_AIFF | SF_FORMAT_FLOAT, 4},  {"w64", SF_FORMAT_W64 | SF_FORMAT_PCM_16, 2},
      {"caf", SF_FORMAT_CAF | SF_FORMAT_PCM_16, 2},   {"float.caf", SF_FORMAT_CAF | SF_FORMAT_DOUBLE, 8},
      {"au", SF_FORMAT_AU | SF_FORMAT_PCM_16, 2},     {"svx", SF_FORMAT_SVX | SF_FORMAT_PCM_16, 2, 1},
  };
  // Writes the first size bytes under a name ending in that size, so each cut gets its own file,
  // and returns the path as a one-item argument list.
  const auto cut = [&](const std::string& name, const std::string& bytes, size_t size)
  {
    return std::vector<std::string>{
        WriteFixture(dir, name + "." + std::to_string(size), bytes.substr(0, size))};
  };
  for (const auto& container : containers)
  {
    const std::string bytes = Written(dir, container.mFormat, container.mChannels);
    // libsndfile puts the samples last, so start is the header's length. For 16-bit stereo WAV the
    // data is 4800 * 2 * 2 = 19200 bytes, and for mono svx it is 9600.
    const size_t data = kFrames * container.mChannels * container.mSampleBytes, start = bytes.size() - data;
    const auto claims = [&](size_t holds)
    { return "claims " + std::to_string(data) + " bytes, but the file holds only " + std::to_string(holds); };
    // Each container gets three cuts: two bytes before the samples, which lands inside the header;
    // halfway through the data; and one byte short of the end, which claims data bytes but holds
    // data - 1.
    cases.push_back({cut(container.mName, bytes, start - 2), "",
                     "the file holds " + std::to_string(start - 2) +
                         " bytes, but its header needs at least " + std::to_string(start)});
    cases.push_back({cut(container.mName, bytes, start + data / 2), "", claims(data / 2)});
    cases.push_back({cut(container.mName, bytes, bytes.size() - 1), "", claims(data - 1)});
  }
  // AIFF gives its frames apart from the size of its data.
  std::string longer = Written(dir, SF_FORMAT_AIFF | SF_FORMAT_PCM_16, 2);
  // In AIFF's COMM chunk, the four bytes ten past the tag follow the chunk size and channel count
  // and hold the frame count. Overwriting them makes the header give more frames than the data
  // holds.
  longer.replace(longer.find("COMM") + 10, 4, std::string("\0\0\x12\xC1", 4));
  cases.push_back(
      {{WriteFixture(dir, "longer.aiff", longer)}, "", "gives 4801 frames, but its data holds only 4800"});
  // AIFF's sample rate is an 80-bit float: one that does not round to a rate from 1 Hz on is refused.
  const std::string aiff = Written(dir, SF_FORMAT_AIFF | SF_FORMAT_PCM_16, 2);
  const struct
  {
    const char* mName;
    std::string mRate; // sign and exponent, then the mantissa
    const char* mMentions;
  } rates[] = {
      {"rate0", std::string(10, '\0'), "sample rate of 0"},
      {"rate0.3", std::string("\x3F\xFD\x99\x99\x99\x99\x99\x99\x99\x9A", 10), "sample rate of 0.3"},
      {"rate-44100", std::string("\xC0\x0E\xAC\x44\0\0\0\0\0\0", 10), "sample rate of -44100"},
      {"rateNaN", std::string("\x7F\xFF\xC0\0\0\0\0\0\0\0", 10), "sample rate of nan"},
      {"rateInf", std::string("\x7F\xFF\x80\0\0\0\0\0\0\0", 10), "sample rate of inf"},
      {"rate1e300", std::string("\x43\xE3\xBF\x21\xE4\x40\x03\xAC\xE0\x00", 10), "sample rate of 1e+300"},
      {"rate2^30", std::string("\x40\x1D\x80\0\0\0\0\0\0\0", 10), "sample rate of 1.07374e+09"},
  };
  for (const auto& rate : rates)
  {
    std::string bytes = aiff;
    // Sixteen bytes past the COMM tag, after the frame count and sample size, sits the 10-byte
    // rate, which each case replaces whole.
    bytes.replace(bytes.find("COMM") + 16, 10, rate.mRate);
    cases.push_back({{WriteFixture(dir, std::string(rate.mName) + ".aiff", bytes)}, "", rate.mMentions});
  }
  // FLAC's samples are compressed: a cut in the data shows when they cannot be decoded.
  const std::string flac = Written(dir, SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 2);
  const std::string undecodable = "its data is damaged or cut short: it cannot be decoded after ";
  // A FLAC cut at 30 bytes ends inside its header. Later cuts show only when decoding fails, so
  // those cases check two fragments of the message.
  cases.push_back({cut("flac", flac, 30), "", "the file holds 30 bytes, but its header needs at least 42"});
  for (size_t size : {flac.size() / 2, flac.size() - 1})
    cases.push_back({cut("flac", flac, size), "", undecodable, "of the 4800 frames its header gives"});
  const std::string out = dir / "out.wav";
  // Every bad input must end with exit status 1, exactly one line on standard error, and no output
  // file.
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.mArgs.back() + ": " + c.mMentions);
    std::vector<std::string> args = c.mArgs;
    args.push_back(out);
    const auto result = RunTool(kRender, args, dir.Path(), c.mStdin);
    EXPECT_EQ(result.mExitCode, 1);
    ASSERT_EQ(result.StderrLines().size(), 1u) << result.mStderr;
    EXPECT_NE(result.mStderr.find(c.mMentions), std::string::npos) << result.mStderr;
    EXPECT_NE(result.mStderr.find(c.mAlso), std::string::npos) << result.mStderr;
    EXPECT_FALSE(std::filesystem::exists(out));
  }
}

TEST(RenderInputTest, AFailedWriteNamesTheSystemsReason)
{
  TempDir dir;
  const std::string in = WriteFixture(dir, "in.wav", Wav({}));
  std::filesystem::create_directory(dir / "folder");
  const struct
  {
    std::string mOut;
    const char* mReason;
  } cases[] = {
      {"/dev/full", "cannot write '/dev/full': No space left on device"},
      {dir / "folder", "Is a directory"},
      {dir / "no/such/dir.wav", "No such file or directory"},
  };
  // Each unwritable output must give exit 1 and a single line that carries the system's error
  // text.
  for (const auto& c : cases)
  {
    SCOPED_TRACE(c.mOut);
    const auto result = RunTool(kRender, {in, c.mOut}, dir.Path());
    EXPECT_EQ(result.mExitCode, 1);
    ASSERT_EQ(result.StderrLines().size(), 1u) << result.mStderr;
    EXPECT_NE(result.mStderr.find(c.mReason), std::string::npos) << result.mStderr;
  }
  // The failed runs must neither replace the device nor leave a file in the folder.
  EXPECT_TRUE(std::filesystem::is_character_file("/dev/full"));
  EXPECT_TRUE(std::filesystem::is_empty(dir / "folder"));
}

TEST(RenderInputTest, RunningOutOfMemoryEndsInOneLineNotAnAbort)
{
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "AddressSanitizer needs more address space than the limit leaves";
#else
  TempDir dir;
  const std::string in = WriteFixture(dir, "in.wav", Wav({}));
  // 300 MB of address space cannot hold the buffers of a block of 2^24 frames.
  const std::string command = "ulimit -v 300000; " + vornix::testing::ShellQuote(kRender);
  // ulimit -v counts kilobytes, so the limit is about 300 MB. The input and output reach the
  // script as $0 and $1, and 16777216 is 2^24 frames.
  const auto result =
      RunTool("sh", {"-c", command + " --block 16777216 \"$0\" \"$1\"", in, dir / "out.wav"}, dir.Path());
  EXPECT_EQ(result.mExitCode, 1);
  EXPECT_EQ(result.StderrLines(), (std::vector<std::string>{"vornix-render: out of memory"}));
  EXPECT_FALSE(std::filesystem::exists(dir / "out.wav"));
#endif
}

} // namespace
