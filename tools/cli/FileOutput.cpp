/*
 * Writes a whole file under a temporary name beside the path, made distinct per process by its id,
 * then renames it over the path. On any failure after the open, the temporary file is removed.
 */
#include "FileOutput.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace vornix::cli
{

std::string TemporaryPathFor(const std::string& path)
{
  return path + ".partial-" + std::to_string(static_cast<long>(getpid()));
}

bool WriteFileAtomically(const std::string& path, const void* data, size_t size, std::string& error)
{
  const std::string temporary = TemporaryPathFor(path);
  std::FILE* file = std::fopen(temporary.c_str(), "wb");
  if (!file)
  {
    error = "cannot write '" + path + "': " + std::strerror(errno);
    return false;
  }
  const bool written = std::fwrite(data, 1, size, file) == size;
  // fclose is checked as well, since buffered bytes may first reach the file when it closes.
  const bool closed = std::fclose(file) == 0;
  if (!written || !closed || std::rename(temporary.c_str(), path.c_str()) != 0)
  {
    std::remove(temporary.c_str());
    error = "cannot write '" + path + "'";
    return false;
  }
  return true;
}

} // namespace vornix::cli
