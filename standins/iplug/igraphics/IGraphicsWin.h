#pragma once

#include <memory>

#include "IGraphics.h"
#include "X11Window.h"

namespace iplug
{
namespace igraphics
{

/** The platform graphics object. On Linux it draws into the host's native window and, when the host asks for
 *  it and a display is there, shows the editor in an X11 window of its own that takes the pointer. */
class IGraphicsWin : public IGraphics
{
public:
  IGraphicsWin(IGEditorDelegate& dlg, int w, int h, int fps = 60, float scale = 1.0f);
  ~IGraphicsWin() override;

  /** The module handle: the editor finds its pictures and font among this module's resources. */
  void SetWinModuleHandle(HMODULE module) { SetModuleHandle(module); }
  HMODULE GetWinModuleHandle() const { return GetModuleHandle(); }

  void* OpenWindow(void* pParent) override;
  void CloseWindow() override;
  void OnTimer() override;

  bool HasScreenWindow() const { return mScreenWindow && mScreenWindow->IsOpen(); }
  unsigned long GetScreenWindowId() const { return mScreenWindow ? mScreenWindow->GetWindowId() : 0; }

protected:
  void PresentFrame() override;

private:
  std::unique_ptr<X11Window> mScreenWindow;
  bool mScreenButtonDown = false;
  int mScreenWidth = 0;
  int mScreenHeight = 0;
};

} // namespace igraphics
} // namespace iplug
