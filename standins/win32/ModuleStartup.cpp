// The module's load and unload code: on Linux the loader runs these when the module is mapped and unmapped,
// and they call the module's entry routine with the reasons it can observe.
#include "DllEntry.h"

namespace
{

__attribute__((constructor)) void OnModuleLoad()
{
  ModuleEntry(ModuleHandleFromAddress(reinterpret_cast<const void*>(&OnModuleLoad)), DLL_PROCESS_ATTACH,
              nullptr);
}

__attribute__((destructor)) void OnModuleUnload()
{
  ModuleEntry(ModuleHandleFromAddress(reinterpret_cast<const void*>(&OnModuleUnload)), DLL_PROCESS_DETACH,
              nullptr);
}

} // namespace
