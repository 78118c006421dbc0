#include "AudioReader.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sndfile.h>
#include <sys/stat.h>
#include <unistd.h>

#include "AudioHeader.h"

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

/** Bytes of one sample as stored, for the encodings whose size is fixed; 1 for the others. */
long long SampleBytes(int format)
{
  switch (format & SF_FORMAT_SUBMASK)
  {
  case SF_FORMAT_PCM_16:
    return 2;
  case SF_FORMAT_PCM_24:
    return 3;
  case SF_FORMAT_PCM_32:
  case SF_FORMAT_FLOAT:
    return 4;
  case SF_FORMAT_DOUBLE:
    return 8;
  default:
    return 1;
  }
}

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
  long long headerFrames = -1;
  if (fstat(fd, &status) != 0)
    problem = std::strerror(errno);
  else if (S_ISDIR(status.st_mode))
    problem = std::strerror(EISDIR);
  else if (S_ISREG(status.st_mode))
    CheckAudioHeader(fd, static_cast<long long>(status.st_size), headerFrames, problem);
  if (!problem.empty())
  {
    close(fd);
    return fail(problem);
  }

  SF_INFO info;
  std::memset(&info, 0, sizeof(info));
  mFd = fd;
  SNDFILE* file = sf_open_fd(fd, SFM_READ, &info, SF_FALSE);
  if (!file)
  {
    const int code = sf_error(nullptr);
    Close();
    return fail(OpenProblem(code));
  }
  // From a stream the header is read as it comes; a stream that ends inside it is cut short, which libsndfile
  // only notes in its log.
  char log[4096] = {};
  sf_command(file, SFC_GET_LOG_INFO, log, sizeof(log));
  if (!info.seekable && (info.format & SF_FORMAT_TYPEMASK) == SF_FORMAT_RF64)
    // libsndfile starts the samples of an RF64 stream 8 bytes late, and reads a long one as noise.
    problem =
        "it is RF64, which cannot be read from a pipe without misplacing its samples: give it as a file";
  else if (!info.seekable && std::strstr(log, "short count"))
    problem = "its header is incomplete: the stream ends inside it";
  else if (info.frames < headerFrames)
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
  // libsndfile gives the largest count there is when a header gives none (a FLAC stream's count of 0).
  mFrames = info.frames == SF_COUNT_MAX ? -1 : static_cast<long long>(info.frames);
  // From a pipe libsndfile passes on the header's length as it is; streaming writers put 0xFFFFFFFF there
  // (or leave an AU's length at -1), which gives at least this many frames.
  const long long unknownFrames = 0xFFFFFFFFll / (SampleBytes(info.format) * info.channels);
  if (!info.seekable && mFrames >= unknownFrames)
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
    if (n <= 0)
      break;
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
