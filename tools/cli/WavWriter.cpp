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
constexpr uint64_t kMaxDataSize = 0xFFFFFFFFull - (kHeaderSize - 8);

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

} // namespace

bool WavWriter::Fits(long long frames, int channels, SampleFormat format)
{
  const uint64_t frameBytes = uint64_t{SampleBytes(format)} * static_cast<uint64_t>(channels);
  return frames < 0 || static_cast<uint64_t>(frames) <= kMaxDataSize / frameBytes;
}

bool WavWriter::FailTooLong(long long frames, std::string& error)
{
  error = "cannot write '" + mFile.Path() + "': its " + std::to_string(frames) +
          " frames would not fit the 4 GB that a WAV file holds";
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
  return mFile.Open(path, error) && WriteHeader(frames, error);
}

bool WavWriter::WriteHeader(long long frames, std::string& error)
{
  const uint32_t sampleBytes = SampleBytes(mFormat);
  const uint32_t frameBytes = sampleBytes * static_cast<uint32_t>(mChannels);
  if (!Fits(frames, mChannels, mFormat))
    return FailTooLong(frames, error);
  const uint64_t dataBytes = frames < 0 ? 0 : static_cast<uint64_t>(frames) * frameBytes;
  const uint32_t dataSize = frames < 0 ? kUnknownSize : static_cast<uint32_t>(dataBytes);
  std::vector<unsigned char> header;
  PutTag(header, "RIFF");
  Put32(header, frames < 0 ? kUnknownSize : kHeaderSize - 8 + dataSize);
  PutTag(header, "WAVE");
  PutTag(header, "fmt ");
  Put32(header, 18);
  Put16(header, kFormatIeeeFloat);
  Put16(header, static_cast<uint32_t>(mChannels));
  Put32(header, static_cast<uint32_t>(mSampleRate));
  Put32(header, static_cast<uint32_t>(mSampleRate) * frameBytes);
  Put16(header, frameBytes);
  Put16(header, sampleBytes * 8);
  Put16(header, 0);
  PutTag(header, "fact");
  Put32(header, 4);
  Put32(header, frames < 0 ? kUnknownSize : static_cast<uint32_t>(frames));
  PutTag(header, "data");
  Put32(header, dataSize);
  if (mWrittenFrames == 0 && mDeclaredFrames == frames)
    return mFile.Write(header.data(), header.size(), error);
  return mFile.WriteAt(0, header.data(), header.size(), error);
}

bool WavWriter::WriteFrames(const double* interleaved, long long frames, std::string& error)
{
  // A stream of unknown length is refused as soon as it passes the limit, not once it has all been written.
  if (mFile.CanRewrite() && !Fits(mWrittenFrames + frames, mChannels, mFormat))
    return FailTooLong(mWrittenFrames + frames, error);
  const size_t samples = static_cast<size_t>(frames) * static_cast<size_t>(mChannels);
  mBytes.clear();
  for (size_t i = 0; i < samples; ++i)
  {
    if (mFormat == SampleFormat::kFloat64)
    {
      uint64_t bits = 0;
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
  if (mWrittenFrames != mDeclaredFrames && mFile.CanRewrite() && !WriteHeader(mWrittenFrames, error))
    return false;
  return mFile.Commit(error, commit);
}

} // namespace vornix::cli
