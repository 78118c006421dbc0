#include "ToolMain.h"

#include <cstdio>

namespace vornix::cli
{

int ReportFailure(const char* tool, const std::string& message)
{
  std::fprintf(stderr, "%s: %s\n", tool, message.c_str());
  return 1;
}

} // namespace vornix::cli
