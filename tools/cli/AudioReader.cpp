#include "AudioReader.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sndfile.h>
#include <sys/stat.h>
#include <unistd.h>

#include "AudioHeader.h"
#include "StreamInput.h"

namespace vornix::cli
{

namespace
{

/** What a failed sf_open means to a user; libsndfile's own texts describe its internals. */
std::string OpenProblem(int code)
{
  switch (code)
  {
  case SF_ERR_UNRECOGNISED_FORMAT:
    return "it is not a sound file in a format that can be read";
  case SF_ERR_MALFORMED_FILE:
    return "its header is malformed";
  case SF_ERR_UNSUPPORTED_ENCODING:
    return "its samples are in an encoding that cannot be read";
  default:
    return "its header is incomplete or gives values that cannot be read";
  }
}

/** A file's header bytes, read where they stand whatever the descriptor's offset. */
class FileBytes : public HeaderBytes
{
public:
  explicit FileBytes(int fd)
    : mFd(fd)
  {
  }
  bool ReadAt(long long offset, void* data, size_t size) const override
  {
    return pread(mFd, data, size, static_cast<off_t>(offset)) == static_cast<ssize_t>(size);
  }

private:
  int mFd;
};

// What a stream whose header gives no end is told its length is: more than any stream holds.
constexpr long long kEndlessLength = 1ll << 62;

} // namespace

AudioReader::~AudioReader()
{
  Close();
}

void AudioReader::Close()
{
  if (mFile)
    sf_close(static_cast<SNDFILE*>(mFile));
  mFile = nullptr;
  if (mFd >= 0)
    close(mFd);
  mFd = -1;
  mStream.reset();
}

std::string AudioReader::StreamProblem() const
{
  if (!mStream)
    return "";
  if (mStream->Errno() != 0)
    return std::strerror(mStream->Errno());
  if (mStream->WentBack())
    return "it cannot be read as a stream: reading it goes back to bytes after the first " +
           std::to_string(StreamInput::kKeptBytes) + ", and only those are kept";
  const long long holds = std::max(0ll, mStream->Size() - mHeader.mDataStart);
  if (mHeader.mClaims && mStream->Ended() && static_cast<uint64_t>(holds) < mHeader.mDataBytes)
    return DataClaimProblem(mHeader, true, holds);
  return "";
}

bool AudioReader::Open(const std::string& path, std::string& error)
{
  Close();
  mPath = path;
  mFramesRead = 0;
  const auto fail = [&](const std::string& problem)
  {
    error = "cannot read '" + path + "': " + problem;
    return false;
  };
  const int fd = path == "-" ? dup(STDIN_FILENO) : open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0)
    return fail(std::strerror(errno));
  struct stat status;
  std::string problem;
  mHeader = AudioHeader();
  if (fstat(fd, &status) != 0)
    problem = std::strerror(errno);
  else if (S_ISDIR(status.st_mode))
    problem = std::strerror(EISDIR);
  else if (S_ISREG(status.st_mode))
    CheckAudioHeader({FileBytes(fd), static_cast<long long>(status.st_size), false}, mHeader, problem);
  else
  {
    // A stream is opened from memory as far as it is kept; a header check needs its size, known once it ends.
    mStream = std::make_unique<StreamInput>(fd);
    if (!mStream->Start())
      problem = std::strerror(mStream->Errno());
    else if (CheckAudioHeader({*mStream, mStream->Ended() ? mStream->Size() : -1, true}, mHeader, problem) &&
             !mStream->Ended())
    {
      // libsndfile looks for more chunks past the data it is told of, up to the length: a stream's length is
      // where its data ends, for it cannot go back.
      const bool bounded = mHeader.mDataStart >= 0 &&
                           mHeader.mDataBytes < static_cast<uint64_t>(kEndlessLength - mHeader.mDataStart);
      mStream->SetLength(bounded ? mHeader.mDataStart + static_cast<long long>(mHeader.mDataBytes)
                                 : kEndlessLength);
    }
  }
  if (!problem.empty())
  {
    mStream.reset();
    close(fd);
    return fail(problem);
  }

  SF_INFO info;
  std::memset(&info, 0, sizeof(info));
  mFd = fd;
  SNDFILE* file = mStream ? sf_open_virtual(&StreamInput::Io(), SFM_READ, &info, mStream.get())
                          : sf_open_fd(fd, SFM_READ, &info, SF_FALSE);
  if (!file)
  {
    const int code = sf_error(nullptr);
    problem = StreamProblem();
    Close();
    return fail(problem.empty() ? OpenProblem(code) : problem);
  }
  const long long headerFrames = mHeader.mFrames;
  problem = StreamProblem();
  if (problem.empty() && info.frames < headerFrames)
    problem = "its header gives " + std::to_string(headerFrames) + " frames, but its data holds only " +
              std::to_string(info.frames);
  if (!problem.empty())
  {
    sf_close(file);
    Close();
    return fail(problem);
  }
  mFile = file;
  mChannels = info.channels;
  mSampleRate = info.samplerate;
  // libsndfile gives the largest count there is when a header gives none (a FLAC stream's count of 0); a
  // stream that goes on past the bytes kept of it has the length its header claims, or none.
  mFrames = info.frames == SF_COUNT_MAX ? -1 : static_cast<long long>(info.frames);
  if (mStream && !mStream->Ended() && !mHeader.mClaims)
    mFrames = -1;
  return true;
}

long long AudioReader::Read(double* interleaved, long long frames, std::string& error)
{
  SNDFILE* file = static_cast<SNDFILE*>(mFile);
  long long got = 0;
  while (got < frames)
  {
    const sf_count_t n =
        sf_readf_double(file, interleaved + got * mChannels, static_cast<sf_count_t>(frames - got));
    // What libsndfile decodes from a stream that failed or ended short of its claim is not the input's.
    const std::string problem = StreamProblem();
    if (!problem.empty())
    {
      error = "cannot read '" + mPath + "': " + problem;
      return -1;
    }
    if (n <= 0)
    {
      // libsndfile reads no further than the size a header gives, a stream writer's "until the end" too.
      if (mStream && !mHeader.mClaims && mStream->Length() < kEndlessLength &&
          mStream->GoesOnPast(mStream->Length()))
      {
        error = "cannot read '" + mPath + "': its data goes on past the " +
                std::to_string(mHeader.mDataBytes) +
                " bytes its header can give, which is as far as it can be read";
        return -1;
      }
      break;
    }
    got += n;
  }
  mFramesRead += got;
  if (got < frames)
  {
    // libsndfile's texts for a failed read (as "flac decoder lost sync.") describe its internals.
    const bool failed = sf_error(file) != SF_ERR_NO_ERROR;
    if (failed || (mFrames >= 0 && mFramesRead < mFrames))
    {
      const std::string frames =
          std::to_string(mFramesRead) +
          (mFrames >= 0 ? " of the " + std::to_string(mFrames) + " frames its header gives" : " frames");
      error = "cannot read '" + mPath + "': " +
              (failed ? "its data is damaged or cut short: it cannot be decoded after "
                      : "the file ends early, after ") +
              frames;
      return -1;
    }
  }
  return got;
}

} // namespace vornix::cli
