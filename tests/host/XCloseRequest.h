#pragma once

#include <string>

namespace vornix::testing
{

/** Asks a top-level window to close as a window manager does when the person clicks its close button: a
 *  WM_DELETE_WINDOW client message. False when the display cannot be opened or the message not sent. */
bool SendCloseRequest(const std::string& displayName, unsigned long window);

} // namespace vornix::testing
