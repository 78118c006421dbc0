// Preloaded into a tool, stands in for a file system that cannot make unnamed files: openat with O_TMPFILE
// fails with EOPNOTSUPP, as it does there; every other call goes through.
#include <cerrno>
#include <cstdarg>
#include <dlfcn.h>
#include <fcntl.h>

namespace
{

using Openat = int (*)(int, const char*, int, ...);

int Forward(const char* name, int folder, const char* path, int flags, va_list args)
{
  const mode_t mode = (flags & O_CREAT) || (flags & O_TMPFILE) == O_TMPFILE ? va_arg(args, mode_t) : 0;
  if ((flags & O_TMPFILE) == O_TMPFILE)
  {
    errno = EOPNOTSUPP;
    return -1;
  }
  const Openat real = reinterpret_cast<Openat>(dlsym(RTLD_NEXT, name));
  return real(folder, path, flags, mode);
}

} // namespace

extern "C" int openat(int folder, const char* path, int flags, ...)
{
  va_list args;
  va_start(args, flags);
  const int fd = Forward("openat", folder, path, flags, args);
  va_end(args);
  return fd;
}

extern "C" int openat64(int folder, const char* path, int flags, ...)
{
  va_list args;
  va_start(args, flags);
  const int fd = Forward("openat64", folder, path, flags, args);
  va_end(args);
  return fd;
}
