#pragma once

#include <string>
#include <vector>

#include "AAX_IHost.h"
#include "HostObject.h"

// The services object a host hands to a module at start-up.
namespace vornix::host
{

struct AssertionRecord
{
  std::string mUnit;
  int32_t mLine = 0;
  std::string mText;
  int32_t mFlags = 0;
};

/** The host's services object (IID_IAAXHostServicesV1): records the module's assertion reports and traces. */
class HostServices : public HostObject<AAX_IACFHostServices>
{
public:
  HostServices()
    : HostObject(IID_IAAXHostServicesV1)
  {
  }
  AAX_Result HandleAssertFailure(const char* unit, int32_t line, const char* text, int32_t flags) override;
  AAX_Result Trace(int32_t priority, const char* message) override;

  const std::vector<AssertionRecord>& Assertions() const { return mAssertions; }
  const std::vector<std::string>& Traces() const { return mTraces; }

private:
  std::vector<AssertionRecord> mAssertions;
  std::vector<std::string> mTraces;
};

} // namespace vornix::host
