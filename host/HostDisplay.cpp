/*
 * Probes whether the display named by DISPLAY can be reached by opening a connection to it and
 * closing it at once; an unset or empty DISPLAY fails before any connection is tried.
 */
#include "HostDisplay.h"

#include <cstdlib>

#include <X11/Xlib.h>

namespace vornix::host
{

bool DisplayReachable(std::string& error)
{
  const char* name = std::getenv("DISPLAY");
  if (!name || !*name)
  {
    error = "--window needs a display, and DISPLAY is not set";
    return false;
  }
  Display* display = XOpenDisplay(name);
  if (!display)
  {
    error = "--window cannot open the display '" + std::string(name) + "'";
    return false;
  }
  XCloseDisplay(display);
  return true;
}

} // namespace vornix::host
