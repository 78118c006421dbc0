#include "ToolMain.h"

#include <cstdio>

#include "TerminalText.h"

namespace vornix::cli
{

int ReportFailure(const char* tool, const std::string& message)
{
  // Messages quote names, values and script text as given; their raw control bytes never reach a terminal.
  std::fprintf(stderr, "%s: %s\n", tool, EscapeUnprintable(message).c_str());
  return 1;
}

} // namespace vornix::cli
