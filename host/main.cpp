// vornix-host: a stand-in for an AAX host. It loads the module, starts and registers it, and reaches
// instances only through the module's entry points, the registered create procedures and the interfaces they
// return.
//
//   vornix-host [--module PATH] describe
//   vornix-host [--module PATH] render IN.wav OUT.wav [--config mono|stereo] [--block N]
//       [--set NAME=VALUE]... [--at FRAME:NAME=VALUE]... [--chunk FILE] [--bypass]
//   vornix-host [--module PATH] chunk save OUT [--load IN] [--set NAME=VALUE]...
//   vornix-host [--module PATH] chunk load IN
//   vornix-host [--module PATH] editor [--set NAME=VALUE]... [--chunk FILE] [--screen-scale S]
//       [--script FILE] [--screenshot OUT.png] [--window]

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "ChunkCommand.h"
#include "DescribeCommand.h"
#include "EditorCommand.h"
#include "HostHelp.h"
#include "HostReport.h"
#include "ModulePath.h"
#include "RenderCommand.h"
#include "ToolMain.h"

namespace
{

using vornix::host::kToolName;
constexpr const char* kUsage =
    "usage: vornix-host [--module PATH] COMMAND ...\n"
    "  describe\n"
    "  render IN.wav OUT.wav [--config mono|stereo] [--block N] [--set NAME=VALUE]...\n"
    "         [--at FRAME:NAME=VALUE]... [--chunk FILE] [--bypass]\n"
    "  chunk save OUT [--load IN] [--set NAME=VALUE]...\n"
    "  chunk load IN\n"
    "  editor [--set NAME=VALUE]... [--chunk FILE] [--screen-scale S] [--script FILE]\n"
    "         [--screenshot OUT.png] [--window]\n"
    "    script actions, one a line (window pixels; # starts a comment line):\n"
    "      move|down|drag|up|click X Y, set NAME VALUE, idle MS, close, open,\n"
    "      chunk save FILE, chunk load FILE, screenshot FILE, state\n"
    "    state prints one line of JSON: open, width, height, scale, bubble, parameters.\n"
    "    --window also shows the editor in a window of its own; after the script the host keeps it up\n"
    "    until the window is closed or the host gets SIGINT or SIGTERM, then prints the state line and\n"
    "    closes the editor.\n";

struct Command
{
  const char* mName;
  bool (*mRun)(const std::vector<std::string>& args, const std::string& modulePath, std::string& error);
};

// The commands by name; a new command is one more entry here.
constexpr Command kCommands[] = {
    {"describe", &vornix::host::RunDescribe},
    {"render", &vornix::host::RunRender},
    {"chunk", &vornix::host::RunChunk},
    {"editor", &vornix::host::RunEditor},
};

bool IsHelp(const std::string& arg)
{
  return arg == "-h" || arg == "--help";
}

int Help(const std::string& modulePath)
{
  std::string error;
  return vornix::host::PrintHelp(kUsage, modulePath, error) ? 0
                                                            : vornix::cli::ReportFailure(kToolName, error);
}

int Run(std::vector<std::string> args)
{
  // --module may stand anywhere on the line; the first one names the module and leaves the line.
  std::string modulePath;
  const auto module = std::find(args.begin(), args.end(), "--module");
  if (module != args.end())
  {
    if (module + 1 == args.end())
      return vornix::cli::ReportFailure(kToolName, "--module needs a value");
    modulePath = *(module + 1);
    if (modulePath.empty())
      return vornix::cli::ReportFailure(kToolName, "--module needs a path");
    modulePath = vornix::host::ModuleLoadPath(modulePath);
    args.erase(module, module + 2);
  }
  if (args.empty())
  {
    std::fputs(kUsage, stderr);
    return 2;
  }
  if (modulePath.empty())
    modulePath = vornix::host::DefaultModulePath();
  if (IsHelp(args[0]))
    return Help(modulePath);
  const std::vector<std::string> rest(args.begin() + 1, args.end());
  for (const Command& command : kCommands)
    if (args[0] == command.mName)
    {
      if (!rest.empty() && IsHelp(rest[0]))
        return Help(modulePath);
      std::string error;
      return command.mRun(rest, modulePath, error) ? 0 : vornix::cli::ReportFailure(kToolName, error);
    }
  return vornix::cli::ReportFailure(kToolName, "unknown command '" + args[0] + "'");
}

} // namespace

int main(int argc, char** argv)
{
  return vornix::cli::GuardMain(kToolName,
                                [&] { return Run(std::vector<std::string>(argv + 1, argv + argc)); });
}
