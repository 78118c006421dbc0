#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <sys/stat.h>
#include <vector>

// Writing an output file so that a failed or interrupted run leaves the path as it was.
namespace vornix::cli
{

/** What may follow a Commit. */
enum class ECommit
{
  kRunGoesOn, // the run has more to do, and a stop signal still ends it
  kRunEnds    // the output is the run's result: from its commit to the exit, stop signals end nothing
};

/** One output file. A regular file (or a path that does not exist yet) is written as a new file in the same
 *  folder, unnamed where the system allows it (O_TMPFILE), else under a short unique name, and put in place
 * by Commit, so the path shows either its old content or the whole new one; a file it replaces keeps its
 * mode, and its owner and group where the process may set them (else the group keeps only what the file
 * granted everyone); through a symlink the file the link points to is replaced and the link kept. Open
 * refuses what could not be put in place at the end: a name that cannot be made, a file the user may not
 * write, a file that cannot be renamed over (another user's in a sticky folder, a mount point, an append-only
 * file). A FIFO or a device (or a symlink to one) is written directly, since replacing it with a file would
 * break whatever reads it; so is a descriptor the process holds, named as `-` (standard output), /dev/stdout,
 * /dev/stderr, /dev/stdin, /dev/fd/N, /proc/self/fd/N or any other name of that folder, from where it stands
 * (in append mode, at the end); a standard descriptor that was closed at the start is refused.
 * While a named temporary file exists, a signal that ends the process removes it first. Destroying the object
 *  without Commit discards the temporary file. Errors name the path, or the folder where the folder cannot
 *  be written, and the system's reason. */
class OutputFile
{
public:
  OutputFile() = default;
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;
  ~OutputFile();

  bool Open(const std::string& path, std::string& error);
  /** Whether Open would take path, found without creating or opening anything there: a run whose input takes
   *  time to arrive checks its output this way first. */
  static bool CheckPlace(const std::string& path, std::string& error);
  bool Write(const void* data, size_t size, std::string& error);
  /** Whether WriteAt can go back to rewrite bytes already written (true for temporary files). */
  bool CanRewrite() const { return mTemporary; }
  /** Rewrites bytes at offset; only where CanRewrite. */
  bool WriteAt(uint64_t offset, const void* data, size_t size, std::string& error);
  /** Moves the size bytes at offset forward by distance, to make room before them; only where CanRewrite. */
  bool MoveForward(uint64_t offset, uint64_t size, uint64_t distance, std::string& error);
  /** Flushes and closes; a temporary file is synced, put in place and its folder synced. */
  bool Commit(std::string& error, ECommit commit = ECommit::kRunGoesOn);
  /** Closes and removes the temporary file, if any; the path keeps what it had. */
  void Discard();

  const std::string& Path() const { return mPath; }

private:
  bool OpenOrCheck(const std::string& path, bool create, std::string& error);
  bool OpenHeld(int fd, bool create, std::string& error);
  bool OpenTemporary(const std::string& target, bool create, std::string& error);
  bool CheckReplaceable(const struct stat& replaced, std::string& error);
  bool KeepOwnerAndMode(const struct stat& replaced, std::string& error);
  bool PutInPlace(std::string& error);
  bool Flush(std::string& error);
  bool WriteAllAt(uint64_t offset, const unsigned char* bytes, size_t size, std::string& error);
  bool Fail(std::string& error, int errnoValue);
  bool FailToReplace(std::string& error, const char* why, int errnoValue);
  bool FailInFolder(std::string& error, int errnoValue);

  std::string mPath;   // as the caller named it (for messages)
  std::string mFolder; // the folder of the file that is replaced (symlinks resolved), empty or ending in '/'
  std::string mName;   // that file's name in mFolder
  int mFolderFd = -1;
  int mFd = -1;
  bool mTemporary = false;
  std::string mTemporaryName; // the temporary file's name in mFolder while it has one
  int mCleanupSlot = -1;
  std::vector<unsigned char> mBuffer;
};

/** Writes bytes to path as one OutputFile. */
bool WriteOutputFile(const std::string& path, const void* data, size_t size, std::string& error,
                     ECommit commit = ECommit::kRunGoesOn);

} // namespace vornix::cli
