#pragma once

#include <cstddef>
#include <string>
#include <vector>

// The files the host's commands read: chunks and scripts, each with a size limit.
namespace vornix::host
{

constexpr size_t kMaxChunkFileSize = 1u << 24;

/** Reads a whole file of at most maxSize bytes; what names the kind of file in the too-large message. */
bool ReadLimitedFile(const std::string& path, size_t maxSize, const char* what, std::string& contents,
                     std::string& error);
bool ReadChunkFile(const std::string& path, std::vector<unsigned char>& data, std::string& error);

} // namespace vornix::host
