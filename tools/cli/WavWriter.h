#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "OutputFile.h"

// Writing a floating-point WAV as it is rendered, block by block.
namespace vornix::cli
{

enum class SampleFormat
{
  kFloat32,
  kFloat64
};

/** A WAV of 32- or 64-bit float samples, written through an OutputFile. Samples are written as they are: no
 *  clipping or normalisation. */
class WavWriter
{
public:
  /** frames is the number of frames that will be written, or -1 when it is not known yet; the header then
   *  gives the unknown length of a stream (0xFFFFFFFF) until Finish rewrites it, which only a temporary file
   *  allows. */
  bool Open(const std::string& path, int channels, int sampleRate, SampleFormat format, long long frames,
            std::string& error);
  /** Writes frames interleaved frames of the Open's channel count. */
  bool WriteFrames(const double* interleaved, long long frames, std::string& error);
  /** Completes the header and puts the file in place. */
  bool Finish(std::string& error, ECommit commit = ECommit::kRunGoesOn);
  /** Leaves the path as it was (a FIFO or device keeps what it got). */
  void Discard() { mFile.Discard(); }

  /** Whether frames frames of channels channels fit the 4 GB that a WAV file holds. */
  static bool Fits(long long frames, int channels, SampleFormat format);

private:
  bool WriteHeader(long long frames, std::string& error);
  bool FailTooLong(long long frames, std::string& error);

  OutputFile mFile;
  int mChannels = 0;
  int mSampleRate = 0;
  SampleFormat mFormat = SampleFormat::kFloat64;
  long long mDeclaredFrames = -1;
  long long mWrittenFrames = 0;
  std::vector<unsigned char> mBytes;
};

} // namespace vornix::cli
