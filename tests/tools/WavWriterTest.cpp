// The headers WavWriter writes: WAV up to the 4 GB its sizes can give, RF64 past it, the unknown length of a
// stream; checked byte by byte and through libsndfile, on a file that holds only the header and whose samples
// are zeros made up as libsndfile reads them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sndfile.h>
#include <unistd.h>

#include "ToolRunner.h"
#include "WavWriter.h"

namespace
{

using vornix::cli::OutputFile;
using vornix::cli::SampleFormat;
using vornix::cli::WavWriter;
using vornix::testing::ReadTextFile;
using vornix::testing::TempDir;
using Bytes = std::vector<unsigned char>;

// The RIFF size, the fact frame count and the data size hold this value whenever the length is not
// known up front or the header is RF64.
constexpr uint64_t kUnknown = 0xFFFFFFFF;

// Reads a little-endian unsigned field of size bytes, starting at its last byte and shifting; for
// example, bytes 3A 00 00 00 give 58; at() fails on a read past the header.
uint64_t Field(const Bytes& bytes, size_t at, int size)
{
  uint64_t value = 0;
  for (int i = size - 1; i >= 0; --i)
    value = value << 8 | bytes.at(at + static_cast<size_t>(i));
  return value;
}

// Returns the four-character chunk name that starts at at.
std::string Tag(const Bytes& bytes, size_t at)
{
  return std::string(bytes.begin() + static_cast<long>(at), bytes.begin() + static_cast<long>(at + 4));
}

/** A file of header followed by dataBytes zero bytes, as libsndfile's virtual I/O sees it. */
struct VirtualFile
{
  // Points at a header owned by the caller; mLength counts the header and the zero data bytes
  // after it, and mAt is the read position.
  const Bytes* mHeader;
  sf_count_t mLength;
  sf_count_t mAt = 0;

  // libsndfile hands back the pointer given to sf_open_virtual, which here is the VirtualFile
  // itself.
  static VirtualFile& Of(void* self) { return *static_cast<VirtualFile*>(self); }
  static sf_count_t Length(void* self) { return Of(self).mLength; }
  static sf_count_t Tell(void* self) { return Of(self).mAt; }
  static sf_count_t Seek(sf_count_t offset, int whence, void* self)
  {
    VirtualFile& file = Of(self);
    // SEEK_SET counts from 0, SEEK_CUR from the current position and SEEK_END from mLength.
    file.mAt = offset + (whence == SEEK_CUR ? file.mAt : whence == SEEK_END ? file.mLength : 0);
    return file.mAt;
  }
  static sf_count_t Read(void* data, sf_count_t count, void* self)
  {
    VirtualFile& file = Of(self);
    // At most the bytes left before mLength are read, and never fewer than 0; with a 58-byte
    // header, a 16-byte read at 50 yields 8 header bytes and then 8 zeros.
    const sf_count_t got = std::max<sf_count_t>(0, std::min(count, file.mLength - file.mAt));
    unsigned char* out = static_cast<unsigned char*>(data);
    for (sf_count_t i = 0; i < got; ++i)
    {
      const auto at = static_cast<size_t>(file.mAt + i);
      out[i] = at < file.mHeader->size() ? (*file.mHeader)[at] : 0;
    }
    file.mAt += got;
    return got;
  }
  // The file is read-only: a write stores nothing and reports 0 bytes.
  static sf_count_t Write(const void*, sf_count_t, void*) { return 0; }
};

TEST(WavWriterTest, FramesFitUpToTheLastWholeFrameBelow4Gb)
{
  // 0xFFFFFFFF less the header's 50 bytes after the RIFF size: 4,294,967,245 bytes of samples.
  const struct
  {
    // A frame count of -1 means the length is not yet known.
    long long mFrames;
    int mChannels;
    SampleFormat mFormat;
    bool mFits;
  } cases[] = {
      {268435452, 2, SampleFormat::kFloat64, true}, // 4,294,967,232 bytes
      {268435453, 2, SampleFormat::kFloat64, false},
      {536870905, 1, SampleFormat::kFloat64, true},
      {536870906, 1, SampleFormat::kFloat64, false},
      {1073741811, 1, SampleFormat::kFloat32, true}, // 4,294,967,244 bytes
      {1073741812, 1, SampleFormat::kFloat32, false},
      {536870906, 2, SampleFormat::kFloat32, false},
      {1LL << 62, 2, SampleFormat::kFloat64, false}, // a product that would overflow 64 bits
      {-1, 2, SampleFormat::kFloat64, true},         // not known yet
  };
  for (const auto& c : cases)
  {
    SCOPED_TRACE(c.mFrames);
    // For example, 268,435,452 stereo doubles take 4,294,967,232 bytes, within 4,294,967,245,
    // while one frame more needs 4,294,967,248 and does not fit.
    EXPECT_EQ(WavWriter::Fits(c.mFrames, c.mChannels, c.mFormat), c.mFits);
  }
}

TEST(WavWriterTest, HeadersAreWavUpTo4GbAndRf64PastItAndLibsndfileReadsTheirLength)
{
  constexpr int kRate = 44100;
  const struct
  {
    long long mFrames; // -1: a stream of unknown length, followed here by mStreamFrames
    int mChannels;
    SampleFormat mFormat;
    bool mRf64;
    long long mStreamFrames;
  } cases[] = {
      {1000, 2, SampleFormat::kFloat64, false, 0},
      {268435452, 2, SampleFormat::kFloat64, false, 0}, // the last that fits: 4,294,967,232 bytes
      {268435453, 2, SampleFormat::kFloat64, true, 0},  // 4,294,967,248 bytes
      {268435456, 2, SampleFormat::kFloat64, true, 0},  // 4 GB exactly
      {269892000, 2, SampleFormat::kFloat64, true, 0},  // 102 minutes at 44.1 kHz
      {536870905, 1, SampleFormat::kFloat64, false, 0},
      {536870906, 1, SampleFormat::kFloat64, true, 0},
      {1073741811, 1, SampleFormat::kFloat32, false, 0},
      {1073741812, 1, SampleFormat::kFloat32, true, 0},
      {536870905, 2, SampleFormat::kFloat32, false, 0},
      {536870906, 2, SampleFormat::kFloat32, true, 0},
      {5000000000, 6, SampleFormat::kFloat32, true, 0}, // more frames than 32 bits count
      {-1, 2, SampleFormat::kFloat64, false, 1000},
      {-1, 1, SampleFormat::kFloat32, false, 1073741812}, // read to its end past 4 GB
  };
  for (const auto& c : cases)
  {
    SCOPED_TRACE(testing::Message() << c.mFrames << " frames of " << c.mChannels << " channels");
    const Bytes header = WavWriter::Header(c.mChannels, kRate, c.mFormat, c.mFrames);
    // Each sample takes 8 bytes as float64 and 4 as float32; a frame takes that times the channel
    // count.
    const uint64_t sampleBytes = c.mFormat == SampleFormat::kFloat64 ? 8 : 4;
    const uint64_t frameBytes = sampleBytes * static_cast<uint64_t>(c.mChannels);
    const long long frames = c.mFrames < 0 ? c.mStreamFrames : c.mFrames;
    const uint64_t dataBytes = static_cast<uint64_t>(frames) * frameBytes;
    // Sizes are written out only for a known length in a plain WAV header; RF64 headers and
    // streams carry kUnknown in the 32-bit fields.
    const bool known = c.mFrames >= 0 && !c.mRf64;

    // RF64 adds a 36-byte ds64 chunk (8 bytes of name and size, 28 of body) to the 58 bytes of the
    // WAV header.
    ASSERT_EQ(header.size(), c.mRf64 ? 94u : 58u);
    EXPECT_EQ(Tag(header, 0), c.mRf64 ? "RF64" : "RIFF");
    // The RIFF size counts everything after its own field: 58 - 8 = 50 bytes of header plus the
    // samples.
    EXPECT_EQ(Field(header, 4, 4), known ? 50 + dataBytes : kUnknown);
    EXPECT_EQ(Tag(header, 8), "WAVE");
    // In RF64 the fmt chunk moves from offset 12 to 48, behind the ds64 chunk.
    const size_t fmt = c.mRf64 ? 48 : 12;
    if (c.mRf64)
    {
      EXPECT_EQ(Tag(header, 12), "ds64");
      EXPECT_EQ(Field(header, 16, 4), 28u);
      // The 64-bit file size is 94 - 8 = 86 header bytes plus the samples.
      EXPECT_EQ(Field(header, 20, 8), 86 + dataBytes);
      EXPECT_EQ(Field(header, 28, 8), dataBytes);
      EXPECT_EQ(Field(header, 36, 8), static_cast<uint64_t>(c.mFrames));
      EXPECT_EQ(Field(header, 44, 4), 0u);
    }
    EXPECT_EQ(Tag(header, fmt), "fmt ");
    // A fmt body of 18 bytes includes the 2-byte extension size at fmt + 24, which is 0.
    EXPECT_EQ(Field(header, fmt + 4, 4), 18u);
    EXPECT_EQ(Field(header, fmt + 8, 2), 3u); // IEEE float
    EXPECT_EQ(Field(header, fmt + 10, 2), static_cast<uint64_t>(c.mChannels));
    EXPECT_EQ(Field(header, fmt + 12, 4), static_cast<uint64_t>(kRate));
    // The byte rate is the rate times the frame size: 44,100 times 16 is 705,600 for stereo
    // float64.
    EXPECT_EQ(Field(header, fmt + 16, 4), kRate * frameBytes);
    EXPECT_EQ(Field(header, fmt + 20, 2), frameBytes);
    EXPECT_EQ(Field(header, fmt + 22, 2), sampleBytes * 8);
    EXPECT_EQ(Field(header, fmt + 24, 2), 0u);
    EXPECT_EQ(Tag(header, fmt + 26), "fact");
    EXPECT_EQ(Field(header, fmt + 30, 4), 4u);
    EXPECT_EQ(Field(header, fmt + 34, 4), known ? static_cast<uint64_t>(frames) : kUnknown);
    EXPECT_EQ(Tag(header, fmt + 38), "data");
    EXPECT_EQ(Field(header, fmt + 42, 4), known ? dataBytes : kUnknown);

    // The virtual file's length claims the header plus dataBytes of zeros, so files past 4 GB can
    // be checked without storing them.
    VirtualFile file{&header, static_cast<sf_count_t>(header.size() + dataBytes)};
    SF_VIRTUAL_IO io{VirtualFile::Length, VirtualFile::Seek, VirtualFile::Read, VirtualFile::Write,
                     VirtualFile::Tell};
    SF_INFO info{};
    SNDFILE* read = sf_open_virtual(&io, SFM_READ, &info, &file);
    ASSERT_NE(read, nullptr) << sf_strerror(nullptr);
    EXPECT_EQ(info.format, (c.mRf64 ? SF_FORMAT_RF64 : SF_FORMAT_WAV) |
                               (c.mFormat == SampleFormat::kFloat64 ? SF_FORMAT_DOUBLE : SF_FORMAT_FLOAT));
    EXPECT_EQ(info.channels, c.mChannels);
    EXPECT_EQ(info.samplerate, kRate);
    // For a stream libsndfile finds the length from the end of the file, since the header says
    // kUnknown.
    EXPECT_EQ(info.frames, frames);
    // The last frame is where the header says.
    std::vector<double> last(static_cast<size_t>(c.mChannels), 1.0);
    // Seeking to the last frame checks that the header places the samples where the file's length
    // expects them.
    EXPECT_EQ(sf_seek(read, frames - 1, SEEK_SET), frames - 1);
    EXPECT_EQ(sf_readf_double(read, last.data(), 1), 1);
    // last starts at 1.0, so a read that stored nothing would fail here; the virtual data bytes
    // are all zeros.
    EXPECT_EQ(last[0], 0.0);
    sf_close(read);
  }
}

TEST(WavWriterTest, OnlyAFileTooLongForAnyFileIsRefused)
{
  const TempDir dir;
  const std::string path = dir / "out.wav";
  // 2^63 bytes less the RF64 header is the most a file offset reaches.
  const long long lastFrames = (0x7FFFFFFFFFFFFFFFLL - 94) / 16;
  EXPECT_EQ(WavWriter::Header(2, 48000, SampleFormat::kFloat64, lastFrames).size(), 94u);
  // An empty header is how Header refuses a length that no file can hold.
  EXPECT_TRUE(WavWriter::Header(2, 48000, SampleFormat::kFloat64, lastFrames + 1).empty());
  WavWriter writer;
  std::string error;
  // Open fails with the message below before creating anything, as the check after it confirms.
  EXPECT_FALSE(writer.Open(path, 2, 48000, SampleFormat::kFloat64, lastFrames + 1, error));
  EXPECT_EQ(error, "cannot write '" + path + "': its " + std::to_string(lastFrames + 1) +
                       " frames would make a file of 2^63 bytes or more, which no file can be");
  EXPECT_FALSE(std::filesystem::exists(path));
}

TEST(WavWriterTest, ASampleRateWhoseByteRateDoesNotFit32BitsIsRefusedBeforeAnythingIsWritten)
{
  const TempDir dir;
  const std::string path = dir / "out.wav";
  const struct
  {
    int mRate;
    int mChannels;
    SampleFormat mFormat;
    std::string mError; // empty: written
  } cases[] = {
      {(1 << 28) - 1, 2, SampleFormat::kFloat64, ""}, // 4,294,967,280 bytes per second
      {1 << 28, 2, SampleFormat::kFloat64,
       "its sample rate of 268435456 Hz makes 4294967296 bytes per second for 2 channels of 64-bit samples, "
       "more than the 4294967295 a WAV header can give"},
      {1 << 28, 2, SampleFormat::kFloat32, ""},
      {1 << 29, 2, SampleFormat::kFloat32,
       "its sample rate of 536870912 Hz makes 4294967296 bytes per second for 2 channels of 32-bit samples, "
       "more than the 4294967295 a WAV header can give"},
      {1 << 30, 1, SampleFormat::kFloat32,
       "its sample rate of 1073741824 Hz makes 4294967296 bytes per second for 1 channel of 32-bit samples, "
       "more than the 4294967295 a WAV header can give"},
  };
  for (const auto& c : cases)
  {
    SCOPED_TRACE(c.mRate);
    WavWriter writer;
    std::string error;
    const double frame[2] = {0.5, -0.5};
    // The calls run in order and stop at the first failure, leaving its message in error.
    const bool written = writer.Open(path, c.mChannels, c.mRate, c.mFormat, 1, error) &&
                         writer.WriteFrames(frame, 1, error) && writer.Finish(error);
    // (1 << 28) - 1 Hz times 16 bytes per frame still fits 32 bits, while 1 << 28 gives 2^32;
    // float32 halves the frame size, so the limit doubles.
    EXPECT_EQ(error, c.mError.empty() ? "" : "cannot write '" + path + "': " + c.mError);
    EXPECT_EQ(written, c.mError.empty());
    EXPECT_EQ(std::filesystem::exists(path), c.mError.empty());
    // The file is removed so that the next case's existence check starts from nothing.
    std::filesystem::remove(path);
  }
}

TEST(WavWriterTest, TheHeaderIsRightFromTheStartOrRewrittenWhereTheFileAllows)
{
  const TempDir dir;
  constexpr long long kFrames = 300;
  std::vector<double> samples(kFrames * 2);
  // Each sample i / 1024 is exact in a double, so the written bytes are predictable.
  for (size_t i = 0; i < samples.size(); ++i)
    samples[i] = static_cast<double>(i) / 1024;
  // The expected data is the samples' bytes as the host stores doubles; the writer's data bytes
  // must match them.
  Bytes data;
  for (double sample : samples)
  {
    const auto* bytes = reinterpret_cast<const unsigned char*>(&sample);
    data.insert(data.end(), bytes, bytes + sizeof(sample));
  }
  // mHeaderFrames is the frame count of the header that must end up in the output, -1 meaning a
  // stream of unknown length.
  const struct
  {
    bool mPipe;
    long long mDeclared;
    long long mHeaderFrames;
  } cases[] = {
      {false, kFrames, kFrames},    {false, -1, kFrames}, // rewritten at the end
      {true, kFrames, kFrames},     {true, -1, -1},       // a stream of unknown length
      {true, 1LL << 30, 1LL << 30},                       // RF64 from the start
  };
  for (const auto& c : cases)
  {
    SCOPED_TRACE(testing::Message() << (c.mPipe ? "pipe, " : "file, ") << c.mDeclared);
    // A pipe is made in every case but used only when mPipe is set; the file cases just close both
    // ends.
    int pipeFds[2] = {-1, -1};
    ASSERT_EQ(pipe(pipeFds), 0);
    // The /dev/fd path opens the pipe's write end as a path, an output on which no seek can work;
    // the 4,858 bytes are written before any read, so they must fit the pipe's buffer.
    const std::string path = c.mPipe ? "/dev/fd/" + std::to_string(pipeFds[1]) : dir / "out.wav";
    WavWriter writer;
    std::string error;
    ASSERT_TRUE(writer.Open(path, 2, 48000, SampleFormat::kFloat64, c.mDeclared, error)) << error;
    ASSERT_TRUE(writer.WriteFrames(samples.data(), kFrames, error)) << error;
    ASSERT_TRUE(writer.Finish(error)) << error;
    close(pipeFds[1]);
    Bytes written;
    if (c.mPipe)
    {
      unsigned char buffer[4096];
      for (ssize_t n; (n = read(pipeFds[0], buffer, sizeof(buffer))) > 0;)
        written.insert(written.end(), buffer, buffer + n);
    }
    else
    {
      const std::string text = ReadTextFile(path);
      written.assign(text.begin(), text.end());
    }
    close(pipeFds[0]);
    // A file declared as -1 gets its header rewritten with the 300 frames written, a pipe keeps
    // the unknown length, and 1 << 30 declared frames keep their RF64 header even though only 300
    // follow.
    Bytes expected = WavWriter::Header(2, 48000, SampleFormat::kFloat64, c.mHeaderFrames);
    expected.insert(expected.end(), data.begin(), data.end());
    EXPECT_EQ(written, expected);
  }
}

TEST(WavWriterTest, MovingBytesForwardKeepsThemWholeAcrossBuffers)
{
  const TempDir dir;
  const std::string path = dir / "out";
  const struct
  {
    uint64_t mSize;
    uint64_t mDistance;
  } cases[] = {
      {0, 36},
      {20, 36},               // fewer bytes than the distance
      {3 * 65536 + 123, 36},  // several buffers and a part of one, each overlapping the last
      {65536, 36},            // one buffer exactly
      {2 * 65536 + 5, 70000}, // a distance longer than a buffer
  };
  for (const auto& c : cases)
  {
    SCOPED_TRACE(testing::Message() << c.mSize << " bytes by " << c.mDistance);
    // 58 is the size of the WAV header.
    constexpr uint64_t kOffset = 58;
    Bytes content(kOffset + c.mSize);
    for (size_t i = 0; i < content.size(); ++i)
      content[i] = static_cast<unsigned char>(i * 7 + i / 251);
    // The head covers both the old offset and the distance, overwriting every byte in front of the
    // moved data.
    const Bytes head(kOffset + c.mDistance, 0xAB);
    OutputFile file;
    std::string error;
    ASSERT_TRUE(file.Open(path, error)) << error;
    ASSERT_TRUE(file.Write(content.data(), content.size(), error)) << error;
    // Moves mSize bytes that start at kOffset forward by mDistance, so the content afterwards
    // should start at kOffset + mDistance.
    ASSERT_TRUE(file.MoveForward(kOffset, c.mSize, c.mDistance, error)) << error;
    ASSERT_TRUE(file.WriteAt(0, head.data(), head.size(), error)) << error;
    ASSERT_TRUE(file.Commit(error)) << error;
    Bytes expected = head;
    expected.insert(expected.end(), content.begin() + kOffset, content.end());
    const std::string text = ReadTextFile(path);
    ASSERT_EQ(text.size(), expected.size());
    const auto differs =
        std::mismatch(text.begin(), text.end(), expected.begin(),
                      [](char a, unsigned char b) { return static_cast<unsigned char>(a) == b; });
    // The index of the first differing byte equals the size only when none differs.
    EXPECT_EQ(differs.first - text.begin(), static_cast<long>(text.size())) << "the first byte that differs";
  }
}

} // namespace
