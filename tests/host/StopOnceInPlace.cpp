// Preloaded into a tool, sends the tool SIGTERM the moment an output gets its own name: right after a link or
// rename whose new name is not one of the tools' temporary ".vornix-" names. Every call goes through as it
// would without it.
#include <csignal>
#include <cstring>
#include <dlfcn.h>
#include <unistd.h>

namespace
{

void StopIfInPlace(int result, const char* newName)
{
  const char* slash = std::strrchr(newName, '/');
  const char* name = slash ? slash + 1 : newName;
  if (result == 0 && std::strncmp(name, ".vornix-", 8) != 0)
    kill(getpid(), SIGTERM);
}

} // namespace

extern "C" int linkat(int oldFolder, const char* oldName, int newFolder, const char* newName, int flags)
{
  using Linkat = int (*)(int, const char*, int, const char*, int);
  const Linkat real = reinterpret_cast<Linkat>(dlsym(RTLD_NEXT, "linkat"));
  const int result = real(oldFolder, oldName, newFolder, newName, flags);
  StopIfInPlace(result, newName);
  return result;
}

extern "C" int renameat(int oldFolder, const char* oldName, int newFolder, const char* newName)
{
  using Renameat = int (*)(int, const char*, int, const char*);
  const Renameat real = reinterpret_cast<Renameat>(dlsym(RTLD_NEXT, "renameat"));
  const int result = real(oldFolder, oldName, newFolder, newName);
  StopIfInPlace(result, newName);
  return result;
}
