#pragma once

#include <string>

namespace vornix::host
{

/** The module the host loads when --module names none: Vornix.aaxplugin beside the host's executable. */
std::string DefaultModulePath();

/** The path dlopen is given for the module named on the command line: a name without a slash is the file of
 *  that name in the current folder (./NAME), since dlopen would search the library path for it. */
std::string ModuleLoadPath(const std::string& given);

} // namespace vornix::host
