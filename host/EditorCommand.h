#pragma once

#include <string>
#include <vector>

namespace vornix::host
{

/** `vornix-host editor [--set NAME=VALUE]... [--chunk FILE] [--screen-scale S] [--script FILE]
 *  [--screenshot OUT.png] [--window]`: a new instance, FILE restored, the changes applied as host changes,
 *  then its editor opened in the host's window; the script runs (see EditorScript.h), --screenshot writes
 *  the panel as drawn, and --window shows the editor on the screen until the window is closed or the host
 *  gets SIGINT or SIGTERM, then prints the state line. False with error set when it fails. */
bool RunEditor(const std::vector<std::string>& args, const std::string& modulePath, std::string& error);

} // namespace vornix::host
