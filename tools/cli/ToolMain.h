#pragma once

#include <exception>
#include <new>
#include <string>

// How the command-line tools end when something fails.
namespace vornix::cli
{

/** Prints "tool: message" as one line on standard error and returns the exit status 1. */
int ReportFailure(const char* tool, const std::string& message);

/** Writes text on standard output at once; false with error set ("cannot write standard output: REASON")
 *  when it cannot be written. */
bool WriteStandardOutput(const std::string& text, std::string& error);

/** Makes a write that fails an error the tool reports rather than a signal that ends it: a broken pipe
 *  (standard error's among them, which must never cost an output) and a file-size limit fail with EPIPE and
 *  EFBIG. A standard descriptor that is closed is held by a placeholder that refuses reads and writes
 *  (EBADF), so no file the tool opens takes its number. */
void PrepareProcess();

/** Whether fd is a standard descriptor that was closed when the process started, held by PrepareProcess's
 *  placeholder: no output may be written to it. */
bool IsPlaceholder(int fd);

/** Prepares the process, runs body and returns its exit status; an exception that escapes it ends as one
 *  line on standard error and the exit status 1, so none leaves main. */
template <typename Body>
int GuardMain(const char* tool, Body&& body) noexcept
{
  PrepareProcess();
  try
  {
    return body();
  }
  catch (const std::bad_alloc&)
  {
    return ReportFailure(tool, "out of memory");
  }
  catch (const std::exception& exception)
  {
    return ReportFailure(tool, exception.what());
  }
  catch (...)
  {
    return ReportFailure(tool, "an unexpected failure");
  }
}

} // namespace vornix::cli
