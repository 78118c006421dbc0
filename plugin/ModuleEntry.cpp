/*
 * Stores the module handle passed to the entry routine, ignores the reason, and always reports
 * success.
 */
#include "ModuleEntry.h"

namespace vornix
{

std::atomic<HINSTANCE> gModuleHandle{nullptr};

} // namespace vornix

int32_t ModuleEntry(HINSTANCE module, uint32_t reason, void* reserved)
{
  (void)reason;
  (void)reserved;
  vornix::gModuleHandle.store(module);
  return 1;
}
