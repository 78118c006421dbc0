#pragma once

#include <memory>

namespace iplug
{
namespace igraphics
{

class Canvas;

/** A top-level X11 window that shows a Canvas and reports the pointer and close requests. Without a
 *  display, Open fails and every other call does nothing, so the editor can run headless. */
class X11Window
{
public:
  enum class EEventType
  {
    kMouseMove,
    kMouseDown,
    kMouseUp,
    kCloseRequest
  };

  /** Pointer position in window pixels; mButton is 1 (left), 2 (middle) or 3 (right) for a press or release.
   */
  struct Event
  {
    EEventType mType = EEventType::kMouseMove;
    int mX = 0;
    int mY = 0;
    int mButton = 0;
  };

  X11Window();
  ~X11Window();
  X11Window(const X11Window&) = delete;
  X11Window& operator=(const X11Window&) = delete;

  /** Connects to the display named by $DISPLAY and maps a window of width × height pixels; false (and
   *  nothing open) when no display can be opened or it offers no 24- or 32-bit true-colour visual. */
  bool Open(int width, int height, const char* title);
  bool IsOpen() const;
  /** Shows the canvas in the window's top-left corner; alpha is composited over black. The picture is kept
   *  and drawn again whenever the window is exposed. */
  void Present(const Canvas& canvas);
  void Resize(int width, int height);
  /** Takes the next pending event without waiting; false when there is none. */
  bool PollEvent(Event& event);
  void Close();

  /** The X window id (0 while closed), for tools that drive or capture the window. */
  unsigned long GetWindowId() const;

private:
  struct Impl;
  std::unique_ptr<Impl> mImpl;
};

} // namespace igraphics
} // namespace iplug
