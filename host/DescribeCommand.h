#pragma once

#include <string>
#include <vector>

namespace vornix::host
{

/** `vornix-host describe`: loads, starts and registers the module and prints what it registered as JSON,
 *  also when the registration failed (the command then fails after printing). False with error set when it
 * fails. */
bool RunDescribe(const std::vector<std::string>& args, const std::string& modulePath, std::string& error);

} // namespace vornix::host
