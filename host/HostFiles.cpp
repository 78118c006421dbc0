/*
 * Reads the files that the host's commands name, with a byte limit on each. It warns when a chunk
 * file's size differs from the chunk the instance writes, and it declares command-line options
 * whose values are file names.
 */
#include "HostFiles.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "HostInstance.h"
#include "HostReport.h"
#include "OptionParser.h"
#include "TerminalText.h"

namespace vornix::host
{

bool ReadLimitedFile(const std::string& path, size_t maxSize, const char* what, std::string& contents,
                     std::string& error)
{
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file)
  {
    error = "cannot read '" + path + "': " + std::strerror(errno);
    return false;
  }
  contents.clear();
  char buffer[4096];
  size_t read = 0;
  // Reading stops once contents passes maxSize, so at most maxSize plus one buffer (4096 bytes) is
  // held. A file of exactly maxSize bytes passes, and one of maxSize + 1 bytes is refused below.
  while ((read = std::fread(buffer, 1, sizeof(buffer), file)) > 0 && contents.size() <= maxSize)
    contents.append(buffer, read);
  const bool failed = std::ferror(file) != 0;
  // errno is saved before fclose, which may change it.
  const int readError = errno;
  std::fclose(file);
  if (failed)
  {
    error = "cannot read '" + path + "': " + std::strerror(readError);
    return false;
  }
  if (contents.size() > maxSize)
  {
    error = "'" + path + "' is too large for " + what + " (more than " + std::to_string(maxSize) + " bytes)";
    return false;
  }
  return true;
}

bool ReadChunkFile(const std::string& path, std::vector<unsigned char>& data, std::string& error)
{
  std::string contents;
  // kMaxChunkFileSize is 1 << 24, which is 16777216 bytes.
  if (!ReadLimitedFile(path, kMaxChunkFileSize, "a chunk", contents, error))
    return false;
  data.assign(contents.begin(), contents.end());
  return true;
}

void WarnOfChunkFileSize(const HostInstance& instance, const std::string& path, size_t size)
{
  uint32_t written = 0;
  // The check is skipped when the instance reports no size; for example, a 100-byte file against a
  // chunk of 120 bytes prints both numbers.
  if (instance.ChunkSize(written) != AAX_SUCCESS || size == written)
    return;
  std::fprintf(stderr, "%s: warning: '%s' holds a chunk of %zu bytes; the instance writes %u\n", kToolName,
               cli::EscapeUnprintable(path).c_str(), size, static_cast<unsigned>(written));
}

void AddFileOption(cli::OptionParser& parser, const std::string& name, std::string& path)
{
  // name is captured by value and path by reference, so path must outlive the parser's parsing.
  parser.AddOption(name,
                   [name, &path](const std::string& text, std::string& error)
                   {
                     if (text.empty())
                     {
                       error = name + " needs a file name, got ''";
                       return false;
                     }
                     path = text;
                     return true;
                   });
}

} // namespace vornix::host
