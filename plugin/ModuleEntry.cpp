#include "ModuleEntry.h"

std::atomic<HINSTANCE> gModuleHandle{nullptr};

int32_t ModuleEntry(HINSTANCE module, uint32_t reason, void* reserved)
{
  (void)reason;
  (void)reserved;
  gModuleHandle.store(module);
  return 1;
}
