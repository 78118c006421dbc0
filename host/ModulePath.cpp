/*
 * Finds the module file: by default beside the running executable, found through /proc/self/exe,
 * or from a command-line name made into a path that dlopen will not search for.
 */
#include "ModulePath.h"

#include <climits>
#include <unistd.h>

namespace vornix::host
{

namespace
{

constexpr const char* kModuleFileName = "Vornix.aaxplugin";

} // namespace

std::string DefaultModulePath()
{
  char self[PATH_MAX];
  // readlink does not add a terminator, so the length it returns bounds the string. For example,
  // /opt/bin/vornix-host gives /opt/bin/Vornix.aaxplugin.
  const ssize_t length = readlink("/proc/self/exe", self, sizeof(self) - 1);
  if (length <= 0)
    return std::string("./") + kModuleFileName;
  std::string path(self, static_cast<size_t>(length));
  const size_t slash = path.rfind('/');
  return (slash == std::string::npos ? std::string(".") : path.substr(0, slash)) + "/" + kModuleFileName;
}

std::string ModuleLoadPath(const std::string& given)
{
  // For example, "Vornix.aaxplugin" becomes "./Vornix.aaxplugin", while "lib/Vornix.aaxplugin" is
  // kept as it is.
  return given.find('/') == std::string::npos ? "./" + given : given;
}

} // namespace vornix::host
