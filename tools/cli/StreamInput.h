#pragma once

#include <sndfile.h>
#include <string>
#include <vector>

#include "AudioHeader.h"

// A stream (a pipe, a FIFO, a device) read through libsndfile's virtual I/O.
namespace vornix::cli
{

/** Keeps a stream's first kKeptBytes bytes in memory, where they can be read again (to check a header, and
 *  for libsndfile to seek in), and reads the rest as it comes: memory stays bounded for a stream of any
 * length. A stream that ends within the kept bytes is a whole file in memory. */
class StreamInput : public HeaderBytes
{
public:
  static constexpr long long kKeptBytes = 1 << 20;

  explicit StreamInput(int fd)
    : mFd(fd)
  {
  }

  /** Reads the first bytes. False when reading fails: Errno() tells why. */
  bool Start();
  /** Whether the stream has ended: Size() is then its size. */
  bool Ended() const { return mEnded; }
  /** The bytes read from the stream so far. */
  long long Size() const { return mRead; }
  /** The errno of a read that failed, or 0. */
  int Errno() const { return mErrno; }
  /** Whether libsndfile went back to bytes that were no longer kept. */
  bool WentBack() const { return mWentBack; }
  /** The length libsndfile is told, which bounds how far it looks for more of a header. */
  void SetLength(long long length) { mLength = length; }
  long long Length() const { return mLength; }

  /** Whether the stream holds more than length bytes (reading, and dropping, those not read yet). */
  bool GoesOnPast(long long length);

  bool ReadAt(long long offset, void* data, size_t size) const override;
  /** The virtual I/O to open this through, with this as its user data. */
  static SF_VIRTUAL_IO& Io();

private:
  /** Reads up to size bytes from the stream; 0 at its end or on a failure. */
  long long ReadStream(void* data, long long size);
  long long Read(void* data, long long size);
  long long Seek(long long offset, int whence);

  int mFd;
  std::vector<unsigned char> mKept;
  long long mRead = 0;
  long long mPosition = 0;
  long long mLength = 0;
  bool mEnded = false;
  bool mWentBack = false;
  int mErrno = 0;
};

} // namespace vornix::cli
