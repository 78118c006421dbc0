#pragma once

#include <string>

namespace vornix::host
{

/** The module the host loads when --module names none: Vornix.aaxplugin beside the host's executable. */
std::string DefaultModulePath();

} // namespace vornix::host
