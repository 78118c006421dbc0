/*
 * Builds little-endian headers for IEEE-float WAV files and streams samples after them through an
 * OutputFile. Open checks the byte rate, then builds a header from the declared frame count and
 * writes it. That header is a plain WAV when the data fits 32-bit sizes, RF64 otherwise, and the
 * stream's unknown length for -1. WriteFrames converts each block and appends it. Finish rebuilds
 * the header for the real count when that differs from the declared one and the file allows a
 * rewrite, moving the samples forward first if the new header is longer, and then commits;
 * mHeaderSize carries where the samples begin between these calls.
 */
#include "WavWriter.h"

#include <cstring>

namespace vornix::cli
{

namespace
{

constexpr uint16_t kFormatIeeeFloat = 3;
constexpr uint32_t kUnknownSize = 0xFFFFFFFF;
// RIFF header, an 18-byte fmt chunk, a fact chunk and the data chunk's header.
constexpr uint32_t kHeaderSize = 12 + (8 + 18) + (8 + 4) + 8;
// The RIFF size field holds the file size less 8 in 32 bits, so with the 58-byte header the data
// may be at most 0xFFFFFFFF - 50 = 4294967245 bytes.
constexpr uint64_t kMaxDataSize = 0xFFFFFFFFull - (kHeaderSize - 8);
// RF64 adds a ds64 chunk: the RIFF, data and sample sizes in 64 bits and a table of other sizes (empty).
constexpr uint32_t kDs64Size = 8 + 8 + 8 + 4;
// 58 + 8 + 28 = 94 bytes; Finish compares mHeaderSize with this to tell that an RF64 header is
// already in the file.
constexpr uint32_t kRf64HeaderSize = kHeaderSize + 8 + kDs64Size;
// A file offset is signed: no file holds more than this.
constexpr uint64_t kMaxFileSize = 0x7FFFFFFFFFFFFFFFull;

// Every multi-byte field is written low byte first, as RIFF is little-endian; Put32 and Put64
// build on this by halves.
void Put16(std::vector<unsigned char>& out, uint32_t value)
{
  out.push_back(static_cast<unsigned char>(value));
  out.push_back(static_cast<unsigned char>(value >> 8));
}

void Put32(std::vector<unsigned char>& out, uint32_t value)
{
  Put16(out, value & 0xFFFF);
  Put16(out, value >> 16);
}

void Put64(std::vector<unsigned char>& out, uint64_t value)
{
  Put32(out, static_cast<uint32_t>(value));
  Put32(out, static_cast<uint32_t>(value >> 32));
}

void PutTag(std::vector<unsigned char>& out, const char* tag)
{
  out.insert(out.end(), tag, tag + 4);
}

uint32_t SampleBytes(SampleFormat format)
{
  return format == SampleFormat::kFloat64 ? 8 : 4;
}

uint32_t FrameBytes(int channels, SampleFormat format)
{
  return SampleBytes(format) * static_cast<uint32_t>(channels);
}

/** The header for frames frames (-1: not known), as RF64 where rf64 is set. Empty where the file would pass
 *  kMaxFileSize. */
std::vector<unsigned char> BuildHeader(int channels, int sampleRate, SampleFormat format, long long frames,
                                       bool rf64)
{
  const uint32_t sampleBytes = SampleBytes(format);
  const uint32_t frameBytes = FrameBytes(channels, format);
  const uint32_t headerSize = rf64 ? kRf64HeaderSize : kHeaderSize;
  // Checked by division so frames * frameBytes cannot overflow: with 8-byte stereo frames and the
  // 58-byte header, at most (2^63 - 1 - 58) / 8 frames pass.
  if (frames >= 0 && static_cast<uint64_t>(frames) > (kMaxFileSize - headerSize) / frameBytes)
    return {};
  // Only a plain WAV with a known count puts real sizes in the 32-bit fields; RF64 and an unknown
  // length write 0xFFFFFFFF there, and RF64 gives the real sizes in ds64.
  const bool known = frames >= 0 && !rf64;
  const uint64_t dataBytes = frames < 0 ? 0 : static_cast<uint64_t>(frames) * frameBytes;
  std::vector<unsigned char> header;
  PutTag(header, rf64 ? "RF64" : "RIFF");
  Put32(header, known ? headerSize - 8 + static_cast<uint32_t>(dataBytes) : kUnknownSize);
  PutTag(header, "WAVE");
  if (rf64)
  {
    PutTag(header, "ds64");
    Put32(header, kDs64Size);
    // RIFF size (file size less 8), data size, frame count, then a table count of 0.
    Put64(header, headerSize - 8 + dataBytes);
    Put64(header, dataBytes);
    Put64(header, static_cast<uint64_t>(frames));
    Put32(header, 0);
  }
  PutTag(header, "fmt ");
  // An 18-byte fmt chunk: format tag 3, channels, rate, byte rate, block align (one frame), bits
  // per sample and an extension size of 0.
  Put32(header, 18);
  Put16(header, kFormatIeeeFloat);
  Put16(header, static_cast<uint32_t>(channels));
  Put32(header, static_cast<uint32_t>(sampleRate));
  Put32(header, static_cast<uint32_t>(sampleRate) * frameBytes);
  Put16(header, frameBytes);
  Put16(header, sampleBytes * 8);
  Put16(header, 0);
  PutTag(header, "fact");
  Put32(header, 4);
  Put32(header, known ? static_cast<uint32_t>(frames) : kUnknownSize);
  PutTag(header, "data");
  Put32(header, known ? static_cast<uint32_t>(dataBytes) : kUnknownSize);
  return header;
}

} // namespace

bool WavWriter::Fits(long long frames, int channels, SampleFormat format)
{
  const uint64_t frameBytes = FrameBytes(channels, format);
  // Example: 32-bit stereo has 8-byte frames, so up to 4294967245 / 8 = 536870905 frames fit; an
  // unknown count (-1) counts as fitting.
  return frames < 0 || static_cast<uint64_t>(frames) <= kMaxDataSize / frameBytes;
}

std::vector<unsigned char> WavWriter::Header(int channels, int sampleRate, SampleFormat format,
                                             long long frames)
{
  // A count that does not fit switches to RF64 rather than failing; only BuildHeader's 2^63 bound
  // gives an empty header.
  return BuildHeader(channels, sampleRate, format, frames, !Fits(frames, channels, format));
}

bool WavWriter::FailTooLong(const std::string& path, long long frames, std::string& error)
{
  error = "cannot write '" + path + "': its " + std::to_string(frames) +
          " frames would make a file of 2^63 bytes or more, which no file can be";
  mFile.Discard();
  return false;
}

bool WavWriter::Open(const std::string& path, int channels, int sampleRate, SampleFormat format,
                     long long frames, std::string& error)
{
  mChannels = channels;
  mSampleRate = sampleRate;
  mFormat = format;
  mDeclaredFrames = frames;
  mWrittenFrames = 0;
  // The fmt chunk gives the bytes per second in 32 bits; a larger rate would wrap there.
  const uint64_t byteRate = static_cast<uint64_t>(sampleRate) * FrameBytes(channels, format);
  // Example: 8 channels of 64-bit samples make 64-byte frames, so 67108864 Hz gives exactly 2^32
  // bytes per second and is refused.
  if (byteRate > 0xFFFFFFFFull)
  {
    error = "cannot write '" + path + "': its sample rate of " + std::to_string(sampleRate) + " Hz makes " +
            std::to_string(byteRate) + " bytes per second for " + std::to_string(channels) +
            (channels == 1 ? " channel" : " channels") + " of " + std::to_string(SampleBytes(format) * 8) +
            "-bit samples, more than the 4294967295 a WAV header can give";
    return false;
  }
  const std::vector<unsigned char> header = Header(channels, sampleRate, format, frames);
  if (header.empty())
    return FailTooLong(path, frames, error);
  // Kept so Finish knows where the samples start and whether a rebuilt header must make room.
  mHeaderSize = header.size();
  return mFile.Open(path, error) && mFile.Write(header.data(), header.size(), error);
}

bool WavWriter::WriteFrames(const double* interleaved, long long frames, std::string& error)
{
  const size_t samples = static_cast<size_t>(frames) * static_cast<size_t>(mChannels);
  // The buffer is reused across calls; clearing keeps its capacity.
  mBytes.clear();
  for (size_t i = 0; i < samples; ++i)
  {
    if (mFormat == SampleFormat::kFloat64)
    {
      uint64_t bits = 0;
      // memcpy takes the double's bit pattern, which Put64 writes little-endian; the float path
      // first rounds each sample to single precision.
      std::memcpy(&bits, &interleaved[i], sizeof(bits));
      Put64(mBytes, bits);
    }
    else
    {
      const float value = static_cast<float>(interleaved[i]);
      uint32_t bits = 0;
      std::memcpy(&bits, &value, sizeof(bits));
      Put32(mBytes, bits);
    }
  }
  mWrittenFrames += frames;
  return mFile.Write(mBytes.data(), mBytes.size(), error);
}

bool WavWriter::Finish(std::string& error, ECommit commit)
{
  // When the counts match, the header written by Open is already right; otherwise it can only be
  // replaced where the file can be rewritten.
  if (mWrittenFrames != mDeclaredFrames && mFile.CanRewrite())
  {
    // A header once RF64 stays RF64, so the samples only ever move forward, to make room for a longer one.
    const bool rf64 = mHeaderSize == kRf64HeaderSize || !Fits(mWrittenFrames, mChannels, mFormat);
    const std::vector<unsigned char> header =
        BuildHeader(mChannels, mSampleRate, mFormat, mWrittenFrames, rf64);
    if (header.empty())
      return FailTooLong(mFile.Path(), mWrittenFrames, error);
    const uint64_t dataBytes = static_cast<uint64_t>(mWrittenFrames) * FrameBytes(mChannels, mFormat);
    // Only a longer header, 58 to 94 bytes and so 36 more, needs the samples shifted; one of the
    // same size is rewritten in place.
    if (header.size() > mHeaderSize &&
        !mFile.MoveForward(mHeaderSize, dataBytes, header.size() - mHeaderSize, error))
      return false;
    mHeaderSize = header.size();
    if (!mFile.WriteAt(0, header.data(), header.size(), error))
      return false;
  }
  return mFile.Commit(error, commit);
}

} // namespace vornix::cli
