/*
 * Mirrors the editor into an optional X11 screen window next to the host's native view. OpenWindow
 * creates that window when the native window asks for one. OnTimer turns its pointer events into
 * mouse calls before the base timer runs. PresentFrame pushes each dirty frame to it and resizes
 * it when the canvas size changes. A failed open leaves no window, and every step checks for one,
 * so the editor still runs without a display.
 */
#include "IGraphicsWin.h"

namespace iplug
{
namespace igraphics
{

IGraphicsWin::IGraphicsWin(IGEditorDelegate& dlg, int w, int h, int fps, float scale)
  : IGraphics(dlg, w, h, fps, scale)
{
}

IGraphicsWin::~IGraphicsWin()
{
  if (mScreenWindow)
    mScreenWindow->Close();
}

void* IGraphicsWin::OpenWindow(void* pParent)
{
  void* view = IGraphics::OpenWindow(pParent);
  NativeWindow* native = GetNativeWindow();
  if (native && native->WantsScreenWindow())
  {
    mScreenWindow = std::make_unique<X11Window>();
    mScreenWidth = WindowWidth();
    mScreenHeight = WindowHeight();
    if (!mScreenWindow->Open(mScreenWidth, mScreenHeight, "Vornix"))
      mScreenWindow.reset();
  }
  return view;
}

void IGraphicsWin::CloseWindow()
{
  if (mScreenWindow)
  {
    mScreenWindow->Close();
    mScreenWindow.reset();
  }
  IGraphics::CloseWindow();
}

void IGraphicsWin::OnTimer()
{
  X11Window::Event event;
  // Drains every pending event each tick. mScreenButtonDown turns moves made while the left button
  // is held into drags. Presses and releases of other buttons are ignored.
  while (mScreenWindow && mScreenWindow->PollEvent(event))
  {
    switch (event.mType)
    {
    case X11Window::EEventType::kMouseDown:
      if (event.mButton == 1)
      {
        mScreenButtonDown = true;
        OnMouseDown(event.mX, event.mY);
      }
      break;
    case X11Window::EEventType::kMouseMove:
      if (mScreenButtonDown)
        OnMouseDrag(event.mX, event.mY);
      else
        OnMouseMove(event.mX, event.mY);
      break;
    case X11Window::EEventType::kMouseUp:
      if (event.mButton == 1 && mScreenButtonDown)
      {
        mScreenButtonDown = false;
        OnMouseUp(event.mX, event.mY);
      }
      break;
    case X11Window::EEventType::kCloseRequest:
      if (GetNativeWindow())
        GetNativeWindow()->OnScreenWindowClosed();
      // A close request ends the tick here, leaving any later events queued and skipping the base
      // OnTimer.
      return;
    }
  }
  IGraphics::OnTimer();
}

void IGraphicsWin::PresentFrame()
{
  // Sampled before the base call draws the frame, so the result reflects the state that frame was
  // drawn from.
  const bool dirty = AnythingDirty();
  IGraphics::PresentFrame();
  if (dirty && mScreenWindow)
  {
    if (GetCanvas().Width() != mScreenWidth || GetCanvas().Height() != mScreenHeight)
    {
      mScreenWidth = GetCanvas().Width();
      mScreenHeight = GetCanvas().Height();
      mScreenWindow->Resize(mScreenWidth, mScreenHeight);
    }
    mScreenWindow->Present(GetCanvas());
  }
}

} // namespace igraphics
} // namespace iplug
