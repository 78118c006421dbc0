#pragma once

#include <string>

// vornix-host --help: the usage with the parameters as the module describes them.
namespace vornix::host
{

/** Prints usage, the parameters of an instance of the module at modulePath (names, ranges and units as the
 *  instance gives them) and what a latency line says, on standard output. When no instance can be made or
 *  described, the rest is printed all the same and one warning line on standard error says why the
 *  parameters are missing. False with error set only when standard output cannot be written. */
bool PrintHelp(const std::string& usage, const std::string& modulePath, std::string& error);

} // namespace vornix::host
