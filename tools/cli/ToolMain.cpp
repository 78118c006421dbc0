#include "ToolMain.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

#include "TerminalText.h"

namespace vornix::cli
{

namespace
{

bool gPlaceholders[3] = {false, false, false};

} // namespace

void PrepareProcess()
{
  signal(SIGPIPE, SIG_IGN);
  signal(SIGXFSZ, SIG_IGN);
  // /dev/null opened the other way round: read-only where the tool writes, write-only where it reads.
  for (int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO})
    if (fcntl(fd, F_GETFD) < 0 && errno == EBADF)
    {
      const int placeholder = open("/dev/null", fd == STDIN_FILENO ? O_WRONLY : O_RDONLY);
      if (placeholder >= 0 && placeholder != fd)
      {
        dup2(placeholder, fd);
        close(placeholder);
      }
      gPlaceholders[fd] = placeholder >= 0;
    }
}

bool IsPlaceholder(int fd)
{
  return fd >= 0 && fd < 3 && gPlaceholders[fd];
}

bool WriteStandardOutput(const std::string& text, std::string& error)
{
  errno = 0;
  if (std::fwrite(text.data(), 1, text.size(), stdout) == text.size() && std::fflush(stdout) == 0)
    return true;
  error = std::string("cannot write standard output: ") + std::strerror(errno != 0 ? errno : EIO);
  std::clearerr(stdout);
  return false;
}

int ReportFailure(const char* tool, const std::string& message)
{
  // Messages quote names, values and script text as given; their raw control bytes never reach a terminal.
  std::fprintf(stderr, "%s: %s\n", tool, EscapeUnprintable(message).c_str());
  return 1;
}

} // namespace vornix::cli
