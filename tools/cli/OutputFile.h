#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Writing an output file so that a failed or interrupted run leaves the path as it was.
namespace vornix::cli
{

/** One output file. A regular file (or a path that does not exist yet) is written under a temporary name
 *  beside it and renamed into place by Commit, so the path shows either its old content or the whole new one;
 *  through a symlink, the file the link points to is replaced and the link kept. A FIFO or a device (or a
 *  symlink to one) is written directly, since replacing it with a file would break whatever reads it.
 *  While a temporary file exists, SIGINT and SIGTERM remove it before they end the process. Destroying the
 *  object without Commit discards the temporary file. Errors name the path and the system's reason. */
class OutputFile
{
public:
  OutputFile() = default;
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;
  ~OutputFile();

  bool Open(const std::string& path, std::string& error);
  bool Write(const void* data, size_t size, std::string& error);
  /** Whether WriteAt can go back to rewrite bytes already written (true for temporary files). */
  bool CanRewrite() const { return mTemporary; }
  /** Rewrites bytes at offset; only where CanRewrite. */
  bool WriteAt(uint64_t offset, const void* data, size_t size, std::string& error);
  /** Flushes, closes and puts the file in place. */
  bool Commit(std::string& error);
  /** Closes and removes the temporary file, if any; the path keeps what it had. */
  void Discard();

  const std::string& Path() const { return mPath; }

private:
  bool Flush(std::string& error);
  bool Fail(std::string& error, int errnoValue);

  std::string mPath;   // as the caller named it (for messages)
  std::string mTarget; // the file that is replaced (symlinks resolved)
  std::string mTemporaryPath;
  int mFd = -1;
  bool mTemporary = false;
  int mCleanupSlot = -1;
  std::vector<unsigned char> mBuffer;
};

/** Writes bytes to path as one OutputFile. */
bool WriteOutputFile(const std::string& path, const void* data, size_t size, std::string& error);

} // namespace vornix::cli
