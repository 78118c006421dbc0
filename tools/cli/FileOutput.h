#pragma once

#include <cstddef>
#include <string>

// Output files written whole or not at all: under a temporary name beside the path, then renamed over it.
namespace vornix::cli
{

/** The temporary name beside path that an output is written under before it is renamed into place. */
std::string TemporaryPathFor(const std::string& path);

/** Writes bytes to path through a temporary file and a rename. */
bool WriteFileAtomically(const std::string& path, const void* data, size_t size, std::string& error);

} // namespace vornix::cli
