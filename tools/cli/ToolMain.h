#pragma once

#include <exception>
#include <new>
#include <string>

// How the command-line tools end when something fails.
namespace vornix::cli
{

/** Prints "tool: message" as one line on standard error and returns the exit status 1. */
int ReportFailure(const char* tool, const std::string& message);

/** Runs body and returns its exit status; an exception that escapes it ends as one line on standard error
 *  and the exit status 1, so none leaves main. */
template <typename Body>
int GuardMain(const char* tool, Body&& body) noexcept
{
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
