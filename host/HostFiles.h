#pragma once

#include <cstddef>
#include <string>
#include <vector>

// The files the host's commands read: chunks and scripts, each with a size limit; a chunk file's size checked
// against the instance's chunk; the options that name files.
namespace vornix::cli
{
class OptionParser;
} // namespace vornix::cli

namespace vornix::host
{

class HostInstance;

constexpr size_t kMaxChunkFileSize = 1u << 24;

/** Reads a whole file of at most maxSize bytes; what names the kind of file in the too-large message. */
bool ReadLimitedFile(const std::string& path, size_t maxSize, const char* what, std::string& contents,
                     std::string& error);
bool ReadChunkFile(const std::string& path, std::vector<unsigned char>& data, std::string& error);

/** Says on standard error, naming both sizes, when a chunk file of size bytes read from path is not the size
 *  of the chunk the instance writes. The instance is given the file all the same: it restores what a short or
 *  long chunk holds and answers success, so this is the user's only sign. Nothing is said when the instance
 *  tells no size. */
void WarnOfChunkFileSize(const HostInstance& instance, const std::string& path, size_t size);

/** Declares the option name, whose value names a file and is stored in path (the last one given wins). An
 *  empty value is refused: left unset, the option would be ignored without a word. */
void AddFileOption(cli::OptionParser& parser, const std::string& name, std::string& path);

} // namespace vornix::host
