/*
 * Implements a standalone X11 window that shows a canvas and reports pointer and close events,
 * with all Xlib state kept in Impl. Open connects to the display, picks a 24- or 32-bit TrueColor
 * visual and records where each colour channel sits in a pixel. Present converts the canvas's RGBA
 * bytes into that layout in a buffer shared with an XImage and draws it. PollEvent drains the
 * queue, redrawing on exposure and returning pointer and close events. Close frees everything and
 * resets Impl, so the object can be opened again.
 */
#include "X11Window.h"

#include <cstdio>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdint>
#include <vector>

#include "Canvas.h"

namespace iplug
{
namespace igraphics
{

namespace
{

// A window destroyed from outside can still be drawn into before its DestroyNotify arrives; Xlib's default
// handler would end the process for that. Such errors are ignored, any other is reported.
int HandleXError(Display* display, XErrorEvent* error)
{
  if (error->error_code == BadWindow || error->error_code == BadDrawable)
    return 0;
  char text[128] = {};
  XGetErrorText(display, error->error_code, text, sizeof(text));
  std::fprintf(stderr, "X error: %s\n", text);
  return 0;
}

// Where a channel's 8 bits go in a pixel of the visual, from the visual's channel mask.
struct ChannelPlacement
{
  int mShift = 0;
  int mBits = 8;
};

// Finds the lowest set bit and the length of the run of ones. Mask 0xFF0000 gives shift 16 and 8
// bits; mask 0x7C00 gives shift 10 and 5 bits. A zero mask keeps shift 0 and 8 bits.
ChannelPlacement PlacementOf(unsigned long mask)
{
  ChannelPlacement placement;
  if (!mask)
    return placement;
  while (!(mask & 1ul))
  {
    mask >>= 1;
    ++placement.mShift;
  }
  placement.mBits = 0;
  while (mask & 1ul)
  {
    mask >>= 1;
    ++placement.mBits;
  }
  return placement;
}

uint32_t Place(unsigned value, const ChannelPlacement& placement)
{
  // Fits an 8-bit value to the channel width. With 5 bits the top five are kept, so 255 becomes
  // 31; with 10 bits the value is shifted left by two.
  const unsigned scaled =
      placement.mBits >= 8 ? value << (placement.mBits - 8) : value >> (8 - placement.mBits);
  return static_cast<uint32_t>(scaled) << placement.mShift;
}

bool HostIsLittleEndian()
{
  // The first byte of the value 1 is 1 only when the low byte is stored first.
  const uint16_t probe = 1;
  return *reinterpret_cast<const unsigned char*>(&probe) == 1;
}

} // namespace

struct X11Window::Impl
{
  Display* mDisplay = nullptr;
  Window mWindow = 0;
  Visual* mVisual = nullptr;
  int mDepth = 0;
  Colormap mColormap = 0;
  GC mGC = nullptr;
  Atom mDeleteWindow = 0;
  ChannelPlacement mRed;
  ChannelPlacement mGreen;
  ChannelPlacement mBlue;
  uint32_t mOpaqueBits = 0;
  XImage* mImage = nullptr;
  // Pixel storage for mImage, whose data pointer aims into this vector. It must not be reallocated
  // while mImage exists.
  std::vector<uint32_t> mBuffer;

  void DestroyImage()
  {
    if (mImage)
    {
      mImage->data = nullptr; // the buffer belongs to mBuffer
      XDestroyImage(mImage);
      mImage = nullptr;
    }
  }

  void Redraw()
  {
    // mWindow is zeroed after an outside DestroyNotify, which stops drawing into a window that is
    // gone.
    if (mImage && mWindow)
    {
      XPutImage(mDisplay, mWindow, mGC, mImage, 0, 0, 0, 0, static_cast<unsigned>(mImage->width),
                static_cast<unsigned>(mImage->height));
      XFlush(mDisplay);
    }
  }
};

X11Window::X11Window()
  : mImpl(std::make_unique<Impl>())
{
}

X11Window::~X11Window()
{
  Close();
}

bool X11Window::IsOpen() const
{
  return mImpl->mDisplay != nullptr;
}

unsigned long X11Window::GetWindowId() const
{
  return mImpl->mWindow;
}

bool X11Window::Open(int width, int height, const char* title)
{
  // Reopening first closes any previous connection and window.
  Close();
  if (width <= 0 || height <= 0)
    return false;
  Display* display = XOpenDisplay(nullptr);
  if (!display)
    return false;
  // Xlib's error handler is process-wide, so this applies to every connection, not only this
  // window.
  XSetErrorHandler(HandleXError);

  const int screen = DefaultScreen(display);
  XVisualInfo info{};
  // A 24-bit visual is preferred, and a 32-bit one is taken only when none exists.
  if (!XMatchVisualInfo(display, screen, 24, TrueColor, &info) &&
      !XMatchVisualInfo(display, screen, 32, TrueColor, &info))
  {
    XCloseDisplay(display);
    return false;
  }

  Impl& w = *mImpl;
  w.mDisplay = display;
  w.mVisual = info.visual;
  w.mDepth = info.depth;
  w.mRed = PlacementOf(info.red_mask);
  w.mGreen = PlacementOf(info.green_mask);
  w.mBlue = PlacementOf(info.blue_mask);
  // A 32-bit visual carries alpha in the bits the colour masks leave free: keep the window opaque.
  w.mOpaqueBits =
      info.depth == 32 ? ~static_cast<uint32_t>(info.red_mask | info.green_mask | info.blue_mask) : 0u;

  const Window root = RootWindow(display, screen);
  // The window's visual may differ from the root's, and X then requires a matching colormap or
  // creation fails with BadMatch.
  w.mColormap = XCreateColormap(display, root, info.visual, AllocNone);
  XSetWindowAttributes attributes{};
  attributes.colormap = w.mColormap;
  attributes.background_pixel = 0;
  attributes.border_pixel = 0;
  attributes.event_mask =
      ExposureMask | ButtonPressMask | ButtonReleaseMask | PointerMotionMask | StructureNotifyMask;
  w.mWindow = XCreateWindow(display, root, 0, 0, static_cast<unsigned>(width), static_cast<unsigned>(height),
                            0, info.depth, InputOutput, info.visual,
                            CWColormap | CWBackPixel | CWBorderPixel | CWEventMask, &attributes);
  XStoreName(display, w.mWindow, title ? title : "");
  // With WM_DELETE_WINDOW registered, the window manager sends a ClientMessage on close instead of
  // killing the window. PollEvent turns that message into kCloseRequest.
  w.mDeleteWindow = XInternAtom(display, "WM_DELETE_WINDOW", False);
  XSetWMProtocols(display, w.mWindow, &w.mDeleteWindow, 1);
  w.mGC = XCreateGC(display, w.mWindow, 0, nullptr);
  XMapWindow(display, w.mWindow);
  XFlush(display);
  return true;
}

void X11Window::Present(const Canvas& canvas)
{
  Impl& w = *mImpl;
  if (!w.mDisplay || canvas.Width() <= 0 || canvas.Height() <= 0)
    return;
  const int width = canvas.Width();
  const int height = canvas.Height();
  // Image and buffer are rebuilt only when the canvas size changes. Otherwise the existing buffer
  // is refilled.
  if (!w.mImage || w.mImage->width != width || w.mImage->height != height)
  {
    w.DestroyImage();
    w.mBuffer.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
    // A pad of 32 and width*4 bytes per line match one uint32_t per pixel in mBuffer.
    w.mImage = XCreateImage(w.mDisplay, w.mVisual, static_cast<unsigned>(w.mDepth), ZPixmap, 0,
                            reinterpret_cast<char*>(w.mBuffer.data()), static_cast<unsigned>(width),
                            static_cast<unsigned>(height), 32, width * 4);
    if (!w.mImage)
      return;
    // The buffer is filled with 32-bit words in the host's order; Xlib converts for the server if needed.
    w.mImage->byte_order = HostIsLittleEndian() ? LSBFirst : MSBFirst;
  }

  const unsigned char* src = canvas.GetPixels();
  // With 32 bits per pixel, words go straight into mBuffer; any other layout goes through
  // XPutPixel.
  const bool packed = w.mImage->bits_per_pixel == 32;
  for (int y = 0; y < height; ++y)
  {
    for (int x = 0; x < width; ++x, src += 4)
    {
      const unsigned a = src[3];
      // Premultiplies by alpha with rounding, compositing over black. Red 255 at alpha 128 gives
      // (255*128+127)/255 = 128.
      const unsigned r = (src[0] * a + 127) / 255;
      const unsigned g = (src[1] * a + 127) / 255;
      const unsigned b = (src[2] * a + 127) / 255;
      const uint32_t pixel = Place(r, w.mRed) | Place(g, w.mGreen) | Place(b, w.mBlue) | w.mOpaqueBits;
      if (packed)
        w.mBuffer[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)] = pixel;
      else
        XPutPixel(w.mImage, x, y, pixel);
    }
  }
  w.Redraw();
}

void X11Window::Resize(int width, int height)
{
  Impl& w = *mImpl;
  if (!w.mDisplay || !w.mWindow || width <= 0 || height <= 0)
    return;
  XResizeWindow(w.mDisplay, w.mWindow, static_cast<unsigned>(width), static_cast<unsigned>(height));
  XFlush(w.mDisplay);
}

bool X11Window::PollEvent(Event& event)
{
  Impl& w = *mImpl;
  if (!w.mDisplay)
    return false;
  // XPending does not block, and events that yield nothing are consumed while the loop continues.
  while (XPending(w.mDisplay) > 0)
  {
    XEvent e;
    XNextEvent(w.mDisplay, &e);
    switch (e.type)
    {
    case Expose:
      // Only the last Expose of a run redraws, once for the whole window.
      if (e.xexpose.count == 0)
        w.Redraw();
      break;
    case MotionNotify:
      event = Event{EEventType::kMouseMove, e.xmotion.x, e.xmotion.y, 0};
      return true;
    case ButtonPress:
    case ButtonRelease:
      // Buttons 4 to 7 are the scroll wheel, which the editor does not use.
      if (e.xbutton.button < Button1 || e.xbutton.button > Button3)
        break;
      event = Event{e.type == ButtonPress ? EEventType::kMouseDown : EEventType::kMouseUp, e.xbutton.x,
                    e.xbutton.y, static_cast<int>(e.xbutton.button)};
      return true;
    case DestroyNotify:
      // Destroyed from outside: nothing may be drawn into it any more.
      if (e.xdestroywindow.window == w.mWindow)
      {
        w.mWindow = 0;
        event = Event{EEventType::kCloseRequest, 0, 0, 0};
        return true;
      }
      break;
    case ClientMessage:
      if (static_cast<Atom>(e.xclient.data.l[0]) == w.mDeleteWindow)
      {
        event = Event{EEventType::kCloseRequest, 0, 0, 0};
        return true;
      }
      break;
    default:
      break;
    }
  }
  return false;
}

void X11Window::Close()
{
  Impl& w = *mImpl;
  if (!w.mDisplay)
    return;
  // DestroyImage detaches the buffer before freeing the image, so the vector is cleared only
  // afterwards.
  w.DestroyImage();
  w.mBuffer.clear();
  if (w.mGC)
    XFreeGC(w.mDisplay, w.mGC);
  if (w.mWindow)
    XDestroyWindow(w.mDisplay, w.mWindow);
  if (w.mColormap)
    XFreeColormap(w.mDisplay, w.mColormap);
  XCloseDisplay(w.mDisplay);
  // Resetting Impl zeroes every handle, so IsOpen reports false and a second Close does nothing.
  w = Impl();
}

} // namespace igraphics
} // namespace iplug
