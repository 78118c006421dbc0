#include "OutputFile.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vornix::cli
{

namespace
{

// Temporary files that a stop signal removes. The handler may only use async-signal-safe calls, so the paths
// live in fixed storage that is filled with the signals blocked.
constexpr int kCleanupSlots = 16;
char gCleanupPaths[kCleanupSlots][PATH_MAX];
volatile sig_atomic_t gCleanupUsed[kCleanupSlots];
struct sigaction gPreviousInt;
struct sigaction gPreviousTerm;
bool gHandlersInstalled = false;

bool IsHandlerFunction(const struct sigaction& action)
{
  if (action.sa_flags & SA_SIGINFO)
    return action.sa_sigaction != nullptr;
  return action.sa_handler != SIG_DFL && action.sa_handler != SIG_IGN;
}

void OnStopSignal(int signalNumber, siginfo_t* info, void* context)
{
  const struct sigaction& previous = signalNumber == SIGINT ? gPreviousInt : gPreviousTerm;
  // A program that handles the signal itself goes on running and cleans up through its own paths.
  if (IsHandlerFunction(previous))
  {
    if (previous.sa_flags & SA_SIGINFO)
      previous.sa_sigaction(signalNumber, info, context);
    else
      previous.sa_handler(signalNumber);
    return;
  }
  for (int i = 0; i < kCleanupSlots; ++i)
    if (gCleanupUsed[i])
      unlink(gCleanupPaths[i]);
  signal(signalNumber, SIG_DFL);
  raise(signalNumber);
}

void InstallHandler(int signalNumber, struct sigaction& previous)
{
  sigaction(signalNumber, nullptr, &previous);
  if (!(previous.sa_flags & SA_SIGINFO) && previous.sa_handler == SIG_IGN)
    return; // an ignored signal ends nothing
  struct sigaction action;
  std::memset(&action, 0, sizeof(action));
  action.sa_sigaction = &OnStopSignal;
  action.sa_flags = SA_SIGINFO | (previous.sa_flags & SA_RESTART);
  sigemptyset(&action.sa_mask);
  sigaction(signalNumber, &action, nullptr);
}

/** Runs fn with SIGINT and SIGTERM held back, so the handler never sees a half-written slot. */
template <typename Fn>
void WithStopSignalsBlocked(Fn&& fn)
{
  sigset_t stop, previous;
  sigemptyset(&stop);
  sigaddset(&stop, SIGINT);
  sigaddset(&stop, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stop, &previous);
  fn();
  pthread_sigmask(SIG_SETMASK, &previous, nullptr);
}

int RegisterCleanup(const std::string& path)
{
  if (path.size() >= PATH_MAX)
    return -1;
  int slot = -1;
  WithStopSignalsBlocked(
      [&]
      {
        if (!gHandlersInstalled)
        {
          InstallHandler(SIGINT, gPreviousInt);
          InstallHandler(SIGTERM, gPreviousTerm);
          gHandlersInstalled = true;
        }
        for (int i = 0; i < kCleanupSlots && slot < 0; ++i)
          if (!gCleanupUsed[i])
          {
            std::memcpy(gCleanupPaths[i], path.c_str(), path.size() + 1);
            gCleanupUsed[i] = 1;
            slot = i;
          }
      });
  return slot;
}

void UnregisterCleanup(int slot)
{
  if (slot >= 0)
    WithStopSignalsBlocked([slot] { gCleanupUsed[slot] = 0; });
}

std::string DirectoryOf(const std::string& path)
{
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos)
    return "";
  return path.substr(0, slash + 1);
}

/** Follows symlinks from path to the name that is finally written: returns false with errno set on a loop
 *  or an unreadable link. A link to a name that does not exist yet ends at that name. */
bool ResolveLinks(const std::string& path, std::string& target)
{
  target = path;
  for (int hops = 0; hops < 40; ++hops)
  {
    struct stat status;
    if (lstat(target.c_str(), &status) != 0 || !S_ISLNK(status.st_mode))
      return true;
    std::vector<char> link(static_cast<size_t>(status.st_size > 0 ? status.st_size : PATH_MAX) + 1);
    const ssize_t length = readlink(target.c_str(), link.data(), link.size());
    if (length < 0)
      return false;
    const std::string next(link.data(), static_cast<size_t>(length));
    target = (!next.empty() && next[0] == '/') ? next : DirectoryOf(target) + next;
  }
  errno = ELOOP;
  return false;
}

constexpr size_t kBufferSize = 1 << 16;

} // namespace

OutputFile::~OutputFile()
{
  Discard();
}

bool OutputFile::Fail(std::string& error, int errnoValue)
{
  error = "cannot write '" + mPath + "': " + std::strerror(errnoValue);
  Discard();
  return false;
}

bool OutputFile::Open(const std::string& path, std::string& error)
{
  Discard();
  mPath = path;
  mBuffer.clear();
  mBuffer.reserve(kBufferSize);
  // stat follows every link, also the ones under /proc/self/fd that name a pipe rather than a path.
  struct stat status;
  const bool exists = stat(path.c_str(), &status) == 0;
  if (exists && S_ISDIR(status.st_mode))
    return Fail(error, EISDIR);
  if (exists && !S_ISREG(status.st_mode))
  {
    // A FIFO or a device takes the bytes as they come.
    mFd = open(path.c_str(), O_WRONLY | O_CLOEXEC);
    if (mFd < 0)
      return Fail(error, errno);
    mTemporary = false;
    return true;
  }
  if (!ResolveLinks(path, mTarget))
    return Fail(error, errno);
  mTemporaryPath = mTarget + ".partial-" + std::to_string(static_cast<long>(getpid()));
  mCleanupSlot = RegisterCleanup(mTemporaryPath);
  unlink(mTemporaryPath.c_str()); // left by an earlier process of the same id
  mFd = open(mTemporaryPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (mFd < 0)
  {
    const int reason = errno;
    mTemporaryPath.clear();
    return Fail(error, reason);
  }
  mTemporary = true;
  return true;
}

bool OutputFile::Flush(std::string& error)
{
  const unsigned char* data = mBuffer.data();
  size_t left = mBuffer.size();
  while (left > 0)
  {
    const ssize_t written = write(mFd, data, left);
    if (written < 0 && errno == EINTR)
      continue;
    if (written <= 0)
      return Fail(error, written < 0 ? errno : EIO);
    data += written;
    left -= static_cast<size_t>(written);
  }
  mBuffer.clear();
  return true;
}

bool OutputFile::Write(const void* data, size_t size, std::string& error)
{
  if (mFd < 0)
    return Fail(error, EBADF);
  const unsigned char* bytes = static_cast<const unsigned char*>(data);
  while (size > 0)
  {
    const size_t take = std::min(size, kBufferSize - mBuffer.size());
    mBuffer.insert(mBuffer.end(), bytes, bytes + take);
    bytes += take;
    size -= take;
    if (mBuffer.size() == kBufferSize && !Flush(error))
      return false;
  }
  return true;
}

bool OutputFile::WriteAt(uint64_t offset, const void* data, size_t size, std::string& error)
{
  if (mFd < 0 || !mTemporary)
    return Fail(error, ESPIPE);
  if (!Flush(error))
    return false;
  const unsigned char* bytes = static_cast<const unsigned char*>(data);
  while (size > 0)
  {
    const ssize_t written = pwrite(mFd, bytes, size, static_cast<off_t>(offset));
    if (written < 0 && errno == EINTR)
      continue;
    if (written <= 0)
      return Fail(error, written < 0 ? errno : EIO);
    bytes += written;
    size -= static_cast<size_t>(written);
    offset += static_cast<uint64_t>(written);
  }
  return true;
}

bool OutputFile::Commit(std::string& error)
{
  if (mFd < 0)
    return Fail(error, EBADF);
  if (!Flush(error))
    return false;
  const int fd = mFd;
  mFd = -1;
  if (close(fd) != 0)
    return Fail(error, errno);
  if (mTemporary)
  {
    if (std::rename(mTemporaryPath.c_str(), mTarget.c_str()) != 0)
      return Fail(error, errno);
    mTemporaryPath.clear();
    UnregisterCleanup(mCleanupSlot);
    mCleanupSlot = -1;
  }
  return true;
}

void OutputFile::Discard()
{
  if (mFd >= 0)
    close(mFd);
  mFd = -1;
  if (!mTemporaryPath.empty())
    unlink(mTemporaryPath.c_str());
  mTemporaryPath.clear();
  UnregisterCleanup(mCleanupSlot);
  mCleanupSlot = -1;
  mTemporary = false;
  mBuffer.clear();
}

bool WriteOutputFile(const std::string& path, const void* data, size_t size, std::string& error)
{
  OutputFile file;
  return file.Open(path, error) && file.Write(data, size, error) && file.Commit(error);
}

} // namespace vornix::cli
