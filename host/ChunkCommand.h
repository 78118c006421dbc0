#pragma once

#include <string>
#include <vector>

namespace vornix::host
{

/** `vornix-host chunk save OUT [--load IN] [--set NAME=VALUE]...` writes a new instance's chunk after IN is
 *  restored and the changes made; `vornix-host chunk load IN` restores IN into a new instance and prints the
 *  result and the parameters as JSON. False with error set when it fails. */
bool RunChunk(const std::vector<std::string>& args, const std::string& modulePath, std::string& error);

} // namespace vornix::host
