#pragma once

#include <string>

// Stand-in for the native child window that a host opens an editor in. The host implements NativeWindow and
// hands it to the editor; the editor shows its frames in it and takes the pointer events it delivers.

/** What the editor attaches to a native window. Coordinates are window pixels. */
class NativeWindowHandler
{
public:
  virtual void OnMouseMove(int x, int y) = 0;
  virtual void OnMouseDown(int x, int y) = 0;
  virtual void OnMouseDrag(int x, int y) = 0;
  virtual void OnMouseUp(int x, int y) = 0;
  /** The floating text the window shows, as an accessibility query reads it; positions in points. */
  virtual bool GetTooltip(std::string& text, float& x, float& y) const = 0;

protected:
  virtual ~NativeWindowHandler() = default;
};

class NativeWindow
{
public:
  /** The editor attaches itself while open and detaches (nullptr) when it closes. */
  virtual void SetHandler(NativeWindowHandler* handler) = 0;
  /** Shows a frame of width × height RGBA pixels. */
  virtual void ShowFrame(const unsigned char* rgba, int width, int height) = 0;
  /** The scale of the screen the window is on. */
  virtual float GetScreenScale() const = 0;
  /** Whether the host asked for the editor on the screen as well, in a window of its own. */
  virtual bool WantsScreenWindow() const = 0;
  /** The person closed the editor's screen window. */
  virtual void OnScreenWindowClosed() = 0;

protected:
  virtual ~NativeWindow() = default;
};
