#pragma once

#include <string>

// The X display that the editor's screen window would appear on.
namespace vornix::host
{

/** Whether $DISPLAY names a display that can be opened now; false with error set when it cannot. */
bool DisplayReachable(std::string& error);

} // namespace vornix::host
