#pragma once

#include <string>
#include <vector>

namespace vornix::host
{

/** `vornix-host render IN.wav OUT.wav [--config mono|stereo] [--block N] [--set NAME=VALUE]...
 *  [--at FRAME:NAME=VALUE]... [--chunk FILE] [--bypass]`: plays the file through a new instance in blocks,
 *  writes a 32-bit float WAV and prints each latency report as `latency FRAME L` on stderr. Returns the exit
 *  status. */
bool RunRender(const std::vector<std::string>& args, const std::string& modulePath, std::string& error);

} // namespace vornix::host
