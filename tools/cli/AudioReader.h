#pragma once

#include <memory>
#include <string>

#include "AudioHeader.h"
#include "StreamInput.h"

// Reading a sound file block by block through libsndfile.
namespace vornix::cli
{

/** An input file or stream, read in blocks of interleaved 64-bit samples. A stream whose header gives no
 *  length is read until it ends; one that ends before the length its header gives, or inside its header, is
 *  an error, and so is a file whose data claims more than the file holds. Errors name the path and what is
 *  wrong with it, in words of their own rather than libsndfile's. */
class AudioReader
{
public:
  AudioReader() = default;
  AudioReader(const AudioReader&) = delete;
  AudioReader& operator=(const AudioReader&) = delete;
  ~AudioReader();

  /** Opens path; "-" reads standard input. */
  bool Open(const std::string& path, std::string& error);
  int Channels() const { return mChannels; }
  int SampleRate() const { return mSampleRate; }
  /** The number of frames, or -1 for a stream whose header gives none. */
  long long Frames() const { return mFrames; }
  /** Reads up to frames frames into interleaved; fewer only at the end. Returns the number read, or -1 with
   *  error set. */
  long long Read(double* interleaved, long long frames, std::string& error);
  /** The frames read so far. */
  long long FramesRead() const { return mFramesRead; }

private:
  void Close();
  /** The problem of a stream that has gone wrong underneath libsndfile, or "". */
  std::string StreamProblem() const;

  std::string mPath;
  int mFd = -1;
  void* mFile = nullptr; // SNDFILE*
  std::unique_ptr<StreamInput> mStream;
  AudioHeader mHeader;
  int mChannels = 0;
  int mSampleRate = 0;
  long long mFrames = -1;
  long long mFramesRead = 0;
};

} // namespace vornix::cli
