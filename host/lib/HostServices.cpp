/*
 * Records the module's assertion reports and traces in arrival order, storing null texts as "" and
 * answering success every time.
 */
#include "HostServices.h"

namespace vornix::host
{

AAX_Result HostServices::HandleAssertFailure(const char* unit, int32_t line, const char* text, int32_t flags)
{
  mAssertions.push_back({unit ? unit : "", line, text ? text : "", flags});
  return AAX_SUCCESS;
}

AAX_Result HostServices::Trace(int32_t, const char* message)
{
  mTraces.emplace_back(message ? message : "");
  return AAX_SUCCESS;
}

} // namespace vornix::host
