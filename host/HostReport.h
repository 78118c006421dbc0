#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "HostInstance.h"
#include "ModuleInstance.h"

// What the host's commands print on stdout: JSON.
namespace vornix::host
{

/** The name the host's failure and progress lines start with. */
constexpr const char* kToolName = "vornix-host";

/** JSON as the commands print it: indented, invalid UTF-8 replaced. */
std::string Dump(const nlohmann::json& value);

/** Prints text and a line end on standard output at once; false with error set when it cannot be written. */
bool PrintLine(const std::string& text, std::string& error);

/** The effect's parameters as `chunk load` prints them: id, name, the plain value the instance holds and the
 *  normalised value of the host's copy. */
nlohmann::json ParametersReport(const HostInstance& instance, const PluginParameters& parameters);

} // namespace vornix::host
