#pragma once

#include <cstdint>
#include <string>

// AAX and ACF result codes in the host's messages.
namespace vornix::host
{

/** The name of an AAX or ACF result code, for messages; "" for a code without a name. */
const char* ResultName(int32_t result);
/** "code N (NAME)" or "code N". */
std::string DescribeResult(int32_t result);

} // namespace vornix::host
