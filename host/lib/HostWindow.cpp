#include "HostWindow.h"

namespace vornix::host
{

void HostNativeWindow::SetHandler(NativeWindowHandler* handler)
{
  mHandler = handler;
  if (!handler)
  {
    mFrame.clear();
    mFrameWidth = 0;
    mFrameHeight = 0;
  }
}

void HostNativeWindow::ShowFrame(const unsigned char* rgba, int width, int height)
{
  if (!rgba || width <= 0 || height <= 0)
    return;
  const size_t size = static_cast<size_t>(width) * static_cast<size_t>(height) * 4;
  mFrame.assign(rgba, rgba + size);
  mFrameWidth = width;
  mFrameHeight = height;
}

AAX_Result HostViewContainer::SetViewSize(int32_t width, int32_t height)
{
  // The window takes whatever size the editor draws at; only a size that cannot be is refused.
  return width > 0 && height > 0 ? AAX_SUCCESS : AAX_ERROR_ARGUMENT_OUT_OF_RANGE;
}

} // namespace vornix::host
