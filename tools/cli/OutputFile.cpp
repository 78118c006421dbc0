#include "OutputFile.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <linux/capability.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include "StopSignals.h"
#include "ToolMain.h"

namespace vornix::cli
{

namespace
{

constexpr size_t kBufferSize = 1 << 16;
constexpr int kNameAttempts = 100;

std::string DirectoryOf(const std::string& path)
{
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos)
    return "";
  return path.substr(0, slash + 1);
}

/** name with repeated slashes and "." parts taken out; a trailing slash stays, since it asks for a folder. */
std::string Normalised(const std::string& name)
{
  std::string normalised = !name.empty() && name[0] == '/' ? "/" : "";
  size_t start = 0;
  while (start <= name.size())
  {
    const size_t end = std::min(name.find('/', start), name.size());
    const std::string part = name.substr(start, end - start);
    if (!part.empty() && part != ".")
      normalised += (normalised.empty() || normalised.back() == '/' ? "" : "/") + part;
    start = end + 1;
  }
  const bool folderAsked =
      !name.empty() &&
      (name.back() == '/' || (name.size() >= 2 && name.compare(name.size() - 2, 2, "/.") == 0));
  if (folderAsked && !normalised.empty() && normalised.back() != '/')
    normalised += '/';
  return normalised;
}

/** The number that text (up to nine digits) spells, or -1. */
int DescriptorNumber(const std::string& text)
{
  if (text.empty() || text.size() > 9)
    return -1;
  int fd = 0;
  for (char c : text)
  {
    if (c < '0' || c > '9')
      return -1;
    fd = fd * 10 + (c - '0');
  }
  return fd;
}

/** The folder's path with every link resolved, or empty. */
std::string RealFolder(const std::string& folder)
{
  char* real = realpath(folder.empty() ? "." : folder.c_str(), nullptr);
  if (real == nullptr)
    return "";
  const std::string resolved = real;
  std::free(real);
  return resolved;
}

/** Whether folder, links resolved, is this process's descriptor folder under /proc: that of the process or
 *  of one of its threads (which share the descriptors). */
bool IsOwnDescriptorFolder(const std::string& folder)
{
  const std::string real = RealFolder(folder), self = RealFolder("/proc/self");
  if (real.empty() || self.empty())
    return false;
  if (real == self + "/fd")
    return true;
  const std::string tasks = self + "/task/";
  if (real.size() <= tasks.size() + 3 || real.compare(0, tasks.size(), tasks) != 0 ||
      real.compare(real.size() - 3, 3, "/fd") != 0)
    return false;
  return DescriptorNumber(real.substr(tasks.size(), real.size() - 3 - tasks.size())) >= 0;
}

/** The descriptor that a name for a descriptor the process holds stands for, or -1: /dev/stdin, /dev/stdout,
 *  /dev/stderr, or a number in /dev/fd, /proc/self/fd or any other name of the process's or its threads'
 *  descriptor folder. */
int HeldDescriptor(const std::string& name)
{
  const std::string normalised = Normalised(name);
  const size_t slash = normalised.rfind('/');
  const std::string folder = slash == std::string::npos ? "" : normalised.substr(0, slash + 1);
  const std::string last = normalised.substr(folder.size());
  static const std::string kStandard[] = {"stdin", "stdout", "stderr"};
  for (int fd = 0; fd < 3; ++fd)
    if (last == kStandard[fd] && (folder == "/dev/" || RealFolder(folder) == "/dev"))
      return fd;
  const int fd = DescriptorNumber(last);
  if (fd < 0)
    return -1;
  // The names as they read, for a system without /proc mounted; else wherever the folder leads.
  if (folder == "/dev/fd/" || folder == "/proc/self/fd/" || IsOwnDescriptorFolder(folder))
    return fd;
  return -1;
}

/** Follows symlinks from path to the name that is finally written: returns false with errno set on a loop
 *  or an unreadable link. A link to a name that does not exist yet ends at that name; one that names a
 *  descriptor the process holds ends there, with held set to it (else -1). */
bool ResolveLinks(const std::string& path, std::string& target, int& held)
{
  target = path;
  held = path == "-" ? STDOUT_FILENO : HeldDescriptor(path);
  for (int hops = 0; hops < 40 && held < 0; ++hops)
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
    held = HeldDescriptor(target);
  }
  if (held >= 0)
    return true;
  errno = ELOOP;
  return false;
}

/** A short name, unlikely to be taken, for a file that is made with O_EXCL (or linked) and retried if it is.
 */
std::string CandidateName()
{
  static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  unsigned char random[8];
  if (getrandom(random, sizeof(random), GRND_NONBLOCK) != static_cast<ssize_t>(sizeof(random)))
  {
    uint64_t mixed = static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
                     (static_cast<uint64_t>(getpid()) << 40);
    std::memcpy(random, &mixed, sizeof(random));
  }
  std::string name = ".vornix-";
  for (unsigned char byte : random)
    name += kLetters[byte % (sizeof(kLetters) - 1)];
  return name;
}

/** Whether the process may act on files of other owners (CAP_FOWNER), as renaming over one in a sticky
 *  folder needs; true where that cannot be told, so that only the rename itself decides. */
bool MayOverrideOwner()
{
  __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
  __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3] = {};
  if (syscall(SYS_capget, &header, data) != 0)
    return true;
  return (data[CAP_TO_INDEX(CAP_FOWNER)].effective & CAP_TO_MASK(CAP_FOWNER)) != 0;
}

mode_t CurrentUmask()
{
  const mode_t mask = umask(0);
  umask(mask);
  return mask;
}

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

bool OutputFile::FailToReplace(std::string& error, const char* why, int errnoValue)
{
  error = "cannot replace '" + mPath + "', " + why + ": " + std::strerror(errnoValue);
  Discard();
  return false;
}

bool OutputFile::FailInFolder(std::string& error, int errnoValue)
{
  std::string folder = mFolder.size() > 1 ? mFolder.substr(0, mFolder.size() - 1) : mFolder;
  error = "cannot write in folder '" + (folder.empty() ? std::string(".") : folder) +
          "': " + std::strerror(errnoValue);
  Discard();
  return false;
}

bool OutputFile::Open(const std::string& path, std::string& error)
{
  return OpenOrCheck(path, true, error);
}

bool OutputFile::CheckPlace(const std::string& path, std::string& error)
{
  OutputFile probe;
  return probe.OpenOrCheck(path, false, error);
}

bool OutputFile::OpenOrCheck(const std::string& path, bool create, std::string& error)
{
  Discard();
  mPath = path;
  mBuffer.clear();
  mBuffer.reserve(kBufferSize);
  std::string target;
  int held = -1;
  if (!ResolveLinks(path, target, held))
    return Fail(error, errno);
  if (held >= 0)
    return OpenHeld(held, create, error);
  // stat follows every link, also the ones under /proc that name a pipe rather than a path.
  struct stat status;
  const bool exists = stat(path.c_str(), &status) == 0;
  if (exists && S_ISDIR(status.st_mode))
    return Fail(error, EISDIR);
  if (exists && !S_ISREG(status.st_mode))
  {
    // A FIFO or a device takes the bytes as they come; opening a FIFO waits for its reader, so a check leaves
    // it to the real open.
    if (!create)
      return true;
    mFd = open(path.c_str(), O_WRONLY | O_CLOEXEC);
    return mFd >= 0 || Fail(error, errno);
  }
  return OpenTemporary(target, create, error);
}

bool OutputFile::OpenHeld(int fd, bool create, std::string& error)
{
  const int flags = fcntl(fd, F_GETFL);
  if (IsPlaceholder(fd) || flags < 0 || (flags & O_ACCMODE) == O_RDONLY || (flags & O_PATH))
    return Fail(error, EBADF);
  if (!create)
    return true;
  mFd = fcntl(fd, F_DUPFD_CLOEXEC, 0);
  return mFd >= 0 || Fail(error, errno);
}

bool OutputFile::OpenTemporary(const std::string& target, bool create, std::string& error)
{
  mFolder = DirectoryOf(target);
  mName = target.substr(mFolder.size());
  mFolderFd = open(mFolder.empty() ? "." : mFolder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (mFolderFd < 0)
    return FailInFolder(error, errno);
  // A name that cannot be made fails here, not when the finished file is given it.
  const long nameMax = fpathconf(mFolderFd, _PC_NAME_MAX);
  if (mName.empty())
    return Fail(error, ENOENT);
  if (nameMax > 0 && mName.size() > static_cast<size_t>(nameMax))
    return Fail(error, ENAMETOOLONG);
  struct stat replaced;
  const bool replaces =
      fstatat(mFolderFd, mName.c_str(), &replaced, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(replaced.st_mode);
  if (replaces && !CheckReplaceable(replaced, error))
    return false;
  if (!create)
  {
    Discard();
    return true;
  }
  // An unnamed file cannot be seen until it is complete, and the system removes it when the process ends,
  // however it ends.
  mFd = openat(mFolderFd, ".", O_TMPFILE | O_RDWR | O_CLOEXEC, replaces ? 0600 : 0666);
  if (mFd < 0 && (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL))
  {
    // The file system cannot make one: a name of our own, made with O_EXCL and removed if a signal comes.
    // It is private until its mode is set, before anything is written.
    for (int attempt = 0; attempt < kNameAttempts && mFd < 0; ++attempt)
    {
      const StopSignalBlock block;
      const std::string name = CandidateName();
      mFd = openat(mFolderFd, name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
      if (mFd < 0 && errno != EEXIST)
        break;
      if (mFd >= 0)
      {
        mTemporaryName = name;
        mCleanupSlot = RegisterCleanup(mFolderFd, name);
      }
    }
    if (mFd >= 0 && !replaces && fchmod(mFd, 0666 & ~CurrentUmask()) != 0)
      return Fail(error, errno);
  }
  if (mFd < 0)
    return FailInFolder(error, errno);
  mTemporary = true;
  return !replaces || KeepOwnerAndMode(replaced, error);
}

bool OutputFile::CheckReplaceable(const struct stat& replaced, std::string& error)
{
  // The file is replaced only where it could be written in place, as a shell's redirection or cp would.
  if (faccessat(mFolderFd, mName.c_str(), W_OK, AT_EACCESS) != 0)
    return Fail(error, errno);
  struct stat folder;
  if (fstat(mFolderFd, &folder) != 0)
    return FailInFolder(error, errno);
  const uid_t user = geteuid();
  if ((folder.st_mode & S_ISVTX) && replaced.st_uid != user && folder.st_uid != user && !MayOverrideOwner())
    return FailToReplace(error, "another user's file in a sticky folder", EPERM);
  struct statx attributes;
  if (statx(mFolderFd, mName.c_str(), AT_SYMLINK_NOFOLLOW, STATX_TYPE, &attributes) != 0)
    return true;
  const auto has = [&](uint64_t attribute)
  { return (attributes.stx_attributes_mask & attribute) && (attributes.stx_attributes & attribute); };
  if (has(STATX_ATTR_MOUNT_ROOT))
    return FailToReplace(error, "a mount point", EBUSY);
  if (has(STATX_ATTR_APPEND))
    return FailToReplace(error, "an append-only file", EPERM);
  return true;
}

bool OutputFile::KeepOwnerAndMode(const struct stat& replaced, std::string& error)
{
  struct stat created;
  if (fstat(mFd, &created) != 0)
    return Fail(error, errno);
  mode_t mode = replaced.st_mode & 07777;
  if ((created.st_uid != replaced.st_uid || created.st_gid != replaced.st_gid) &&
      fchown(mFd, replaced.st_uid, replaced.st_gid) != 0)
  {
    // Only a privileged process gives a file away. The group is kept where this user is in it; otherwise the
    // new file's group keeps only what the old file granted everyone, so that it learns nothing new.
    if (created.st_gid != replaced.st_gid && fchown(mFd, static_cast<uid_t>(-1), replaced.st_gid) != 0)
      mode = (mode & ~static_cast<mode_t>(S_IRWXG | S_ISGID)) | (mode & (mode << 3) & S_IRWXG);
  }
  return fchmod(mFd, mode) == 0 || Fail(error, errno);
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
  return Flush(error) && WriteAllAt(offset, static_cast<const unsigned char*>(data), size, error);
}

bool OutputFile::WriteAllAt(uint64_t offset, const unsigned char* bytes, size_t size, std::string& error)
{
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

bool OutputFile::MoveForward(uint64_t offset, uint64_t size, uint64_t distance, std::string& error)
{
  if (mFd < 0 || !mTemporary)
    return Fail(error, ESPIPE);
  if (!Flush(error))
    return false;
  // From the end backwards, a buffer at a time, so that no byte is overwritten before it has been copied.
  mBuffer.resize(kBufferSize);
  uint64_t end = offset + size;
  while (end > offset)
  {
    const size_t take = static_cast<size_t>(std::min<uint64_t>(end - offset, kBufferSize));
    end -= take;
    for (size_t got = 0; got < take;)
    {
      const ssize_t n = pread(mFd, mBuffer.data() + got, take - got, static_cast<off_t>(end + got));
      if (n < 0 && errno == EINTR)
        continue;
      if (n <= 0)
        return Fail(error, n < 0 ? errno : EIO);
      got += static_cast<size_t>(n);
    }
    if (!WriteAllAt(end + distance, mBuffer.data(), take, error))
      return false;
  }
  mBuffer.clear();
  return true;
}

bool OutputFile::PutInPlace(std::string& error)
{
  if (mTemporaryName.empty())
  {
    // The unnamed file is given the output's name if it is free; else a unique name of its own, which then
    // replaces the output in one step.
    const std::string self = "/proc/self/fd/" + std::to_string(mFd);
    const auto link = [&](const std::string& name)
    {
      if (linkat(AT_FDCWD, self.c_str(), mFolderFd, name.c_str(), AT_SYMLINK_FOLLOW) == 0)
        return true;
      return errno == ENOENT && linkat(mFd, "", mFolderFd, name.c_str(), AT_EMPTY_PATH) == 0;
    };
    if (link(mName))
      return true;
    if (errno != EEXIST)
      return FailInFolder(error, errno);
    for (int attempt = 0; attempt < kNameAttempts && mTemporaryName.empty(); ++attempt)
    {
      const std::string name = CandidateName();
      if (link(name))
      {
        mTemporaryName = name;
        mCleanupSlot = RegisterCleanup(mFolderFd, name);
      }
      else if (errno != EEXIST)
        return FailInFolder(error, errno);
    }
    if (mTemporaryName.empty())
      return FailInFolder(error, EEXIST);
  }
  if (renameat(mFolderFd, mTemporaryName.c_str(), mFolderFd, mName.c_str()) != 0)
    return FailInFolder(error, errno);
  mTemporaryName.clear();
  UnregisterCleanup(mCleanupSlot);
  mCleanupSlot = -1;
  return true;
}

bool OutputFile::Commit(std::string& error, ECommit commit)
{
  if (mFd < 0)
    return Fail(error, EBADF);
  if (!Flush(error))
    return false;
  if (!mTemporary)
  {
    const int fd = mFd;
    mFd = -1;
    return close(fd) == 0 || Fail(error, errno);
  }
  // The content is on the disk before its name is, so a power cut cannot leave an empty file in its place.
  if (fsync(mFd) != 0)
    return Fail(error, errno);
  // A stop signal either comes before the output is in place, and the path keeps what it had, or after, and
  // waits: from then on it would call a finished run a failure.
  StopSignalBlock block;
  if (!PutInPlace(error))
    return false;
  if (commit == ECommit::kRunEnds)
    block.Keep();
  close(mFd);
  mFd = -1;
  mTemporary = false;
  const bool synced = fsync(mFolderFd) == 0 || errno == EINVAL;
  return synced || FailInFolder(error, errno);
}

void OutputFile::Discard()
{
  if (mFd >= 0)
    close(mFd);
  mFd = -1;
  if (!mTemporaryName.empty())
    unlinkat(mFolderFd, mTemporaryName.c_str(), 0);
  mTemporaryName.clear();
  UnregisterCleanup(mCleanupSlot);
  mCleanupSlot = -1;
  if (mFolderFd >= 0)
    close(mFolderFd);
  mFolderFd = -1;
  mTemporary = false;
  mBuffer.clear();
}

bool WriteOutputFile(const std::string& path, const void* data, size_t size, std::string& error,
                     ECommit commit)
{
  OutputFile file;
  return file.Open(path, error) && file.Write(data, size, error) && file.Commit(error, commit);
}

} // namespace vornix::cli
