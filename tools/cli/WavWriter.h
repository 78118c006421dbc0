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

/** A WAV of 32- or 64-bit float samples, written through an OutputFile; one whose data passes the 4 GB a
 *  WAV holds is written as RF64. Samples are written as they are: no clipping or normalisation. */
class WavWriter
{
public:
  /** frames is the number of frames that will be written, or -1 when it is not known yet; the header then
   *  gives the unknown length of a stream (0xFFFFFFFF) until Finish rewrites it, which only a temporary file
   *  allows. A sample rate whose byte rate does not fit the header's 32 bits is refused before anything is
   *  written. */
  bool Open(const std::string& path, int channels, int sampleRate, SampleFormat format, long long frames,
            std::string& error);
  /** Writes frames interleaved frames of the Open's channel count. */
  bool WriteFrames(const double* interleaved, long long frames, std::string& error);
  /** Completes the header and puts the file in place. Where the samples of a temporary file written without
   *  a known length passed 4 GB, they are first moved forward to make room for the longer RF64 header. */
  bool Finish(std::string& error, ECommit commit = ECommit::kRunGoesOn);
  /** Leaves the path as it was (a FIFO or device keeps what it got). */
  void Discard() { mFile.Discard(); }

  /** Whether frames frames of channels channels fit the 4 GB that a WAV file holds. */
  static bool Fits(long long frames, int channels, SampleFormat format);
  /** The header before the samples: a WAV's where the frames fit it, else an RF64's (its sizes in the ds64
   *  chunk), and for frames -1 a WAV's giving the unknown length of a stream. Empty where even RF64 cannot
   *  hold them: a file past 2^63 bytes, the most a file offset reaches. */
  static std::vector<unsigned char> Header(int channels, int sampleRate, SampleFormat format,
                                           long long frames);

private:
  bool FailTooLong(const std::string& path, long long frames, std::string& error);

  OutputFile mFile;
  int mChannels = 0;
  int mSampleRate = 0;
  SampleFormat mFormat = SampleFormat::kFloat64;
  long long mDeclaredFrames = -1;
  long long mWrittenFrames = 0;
  size_t mHeaderSize = 0; // of the header at the start of the output
  std::vector<unsigned char> mBytes;
};

} // namespace vornix::cli
