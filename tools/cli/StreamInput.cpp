/*
 * Feeds libsndfile a stream that cannot seek. Start reads up to kKeptBytes into mKept. Read then
 * serves positions inside those bytes from memory, reads straight from the descriptor when the
 * position equals the count already read, and reads and drops bytes to reach a later position. A
 * position behind mRead but past the kept bytes cannot be served, so Read sets mWentBack and
 * returns short. Io's callbacks route libsndfile's calls to Read and Seek, and to the members
 * mLength and mPosition.
 */
#include "StreamInput.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace vornix::cli
{

bool StreamInput::Start()
{
  mKept.resize(static_cast<size_t>(kKeptBytes));
  long long got = 0;
  while (got < kKeptBytes)
  {
    const long long n = ReadStream(mKept.data() + got, kKeptBytes - got);
    if (n == 0)
      break;
    got += n;
  }
  mKept.resize(static_cast<size_t>(got));
  mKept.shrink_to_fit();
  // The length libsndfile is first told is what Start got: the whole stream, if it ended within
  // the kept bytes.
  mLength = mRead;
  return mErrno == 0;
}

long long StreamInput::ReadStream(void* data, long long size)
{
  if (mEnded)
    return 0;
  ssize_t n;
  do
    n = read(mFd, data, static_cast<size_t>(size));
  while (n < 0 && errno == EINTR);
  if (n <= 0)
  {
    // End and failure both latch mEnded, so later reads return 0 without touching the descriptor;
    // mErrno tells the two apart.
    mEnded = true;
    mErrno = n < 0 ? errno : 0;
    return 0;
  }
  mRead += n;
  return n;
}

bool StreamInput::GoesOnPast(long long length)
{
  unsigned char dropped[4096];
  // Reads until one byte past length has arrived; e.g. length 100 with 80 read asks for 21 more.
  while (mRead <= length)
    if (ReadStream(dropped, std::min<long long>(length + 1 - mRead, sizeof(dropped))) == 0)
      return false;
  return true;
}

bool StreamInput::ReadAt(long long offset, void* data, size_t size) const
{
  if (offset < 0 || offset + static_cast<long long>(size) > static_cast<long long>(mKept.size()))
    return false;
  std::memcpy(data, mKept.data() + offset, size);
  return true;
}

long long StreamInput::Read(void* data, long long size)
{
  auto* out = static_cast<unsigned char*>(data);
  long long got = 0;
  const long long kept = static_cast<long long>(mKept.size());
  while (got < size)
  {
    long long n = 0;
    if (mPosition < kept)
    {
      n = std::min(size - got, kept - mPosition);
      std::memcpy(out + got, mKept.data() + mPosition, static_cast<size_t>(n));
    }
    else if (mPosition == mRead)
      n = ReadStream(out + got, size - got);
    else if (mPosition > mRead)
    {
      // A skip forward: the bytes in between are read and dropped, as a pipe allows.
      unsigned char skipped[4096];
      if (ReadStream(skipped, std::min<long long>(mPosition - mRead, sizeof(skipped))) == 0)
        break;
      continue;
    }
    else
      mWentBack = true;
    if (n == 0)
      break;
    got += n;
    mPosition += n;
  }
  return got;
}

long long StreamInput::Seek(long long offset, int whence)
{
  // The end of a stream that goes on is not known: reaching it would drop all the data.
  if (whence == SEEK_END && !mEnded)
    return -1;
  const long long base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? mPosition : mRead;
  if (offset < -base)
    return -1;
  mPosition = base + offset;
  return mPosition;
}

SF_VIRTUAL_IO& StreamInput::Io()
{
  static SF_VIRTUAL_IO io = {
      [](void* self) -> sf_count_t { return static_cast<StreamInput*>(self)->mLength; },
      [](sf_count_t offset, int whence, void* self) -> sf_count_t
      { return static_cast<StreamInput*>(self)->Seek(offset, whence); },
      [](void* data, sf_count_t size, void* self) -> sf_count_t
      { return static_cast<StreamInput*>(self)->Read(data, size); },
      nullptr,
      [](void* self) -> sf_count_t { return static_cast<StreamInput*>(self)->mPosition; },
  };
  return io;
}

} // namespace vornix::cli
