// gtest before Xlib, whose macros (None, Bool) clash with gtest's names.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>

#include "Canvas.h"
#include "X11Window.h"

using namespace iplug::igraphics;

namespace
{

// Sets or removes $DISPLAY for one scope.
class DisplayVariable
{
public:
  explicit DisplayVariable(const char* value)
  {
    if (const char* old = std::getenv("DISPLAY"))
      mOld = old;
    if (value)
      setenv("DISPLAY", value, 1);
    else
      unsetenv("DISPLAY");
  }
  ~DisplayVariable()
  {
    if (mOld)
      setenv("DISPLAY", mOld->c_str(), 1);
    else
      unsetenv("DISPLAY");
  }

private:
  std::optional<std::string> mOld;
};

TEST(X11Window, WithoutADisplayEverythingIsANoOp)
{
  DisplayVariable none(nullptr);
  X11Window window;
  EXPECT_FALSE(window.Open(785, 206, "Vornix"));
  EXPECT_FALSE(window.IsOpen());
  Canvas canvas(8, 8);
  window.Present(canvas);
  window.Resize(10, 10);
  X11Window::Event event;
  EXPECT_FALSE(window.PollEvent(event));
  EXPECT_EQ(window.GetWindowId(), 0u);
  window.Close();
}

// A private virtual X server for the window tests, so they run the same on a desktop and in CI.
class VirtualDisplay : public ::testing::Test
{
protected:
  static void SetUpTestSuite()
  {
    if (access("/usr/bin/Xvfb", X_OK) != 0)
      return;
    int fds[2];
    if (pipe(fds) != 0)
      return;
    const pid_t pid = fork();
    if (pid == 0)
    {
      close(fds[0]);
      const int devNull = open("/dev/null", O_WRONLY);
      dup2(devNull, STDOUT_FILENO);
      dup2(devNull, STDERR_FILENO);
      const std::string fd = std::to_string(fds[1]);
      // -noreset: by default the server resets when its last client leaves, and refuses connections
      // meanwhile.
      execl("/usr/bin/Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "640x480x24", "-nolisten",
            "tcp", "-noreset", static_cast<char*>(nullptr));
      _exit(127);
    }
    close(fds[1]);
    if (pid < 0)
    {
      close(fds[0]);
      return;
    }
    sServer = pid;
    // Xvfb writes its display number once it accepts connections.
    std::string number;
    pollfd p{fds[0], POLLIN, 0};
    char c = 0;
    while (poll(&p, 1, 10000) > 0 && read(fds[0], &c, 1) == 1 && c != '\n')
      number += c;
    close(fds[0]);
    if (!number.empty())
      sDisplay = ":" + number;
  }

  static void TearDownTestSuite()
  {
    if (sServer > 0)
    {
      kill(sServer, SIGTERM);
      waitpid(sServer, nullptr, 0);
      sServer = 0;
    }
  }

  void SetUp() override
  {
    if (sDisplay.empty())
      GTEST_SKIP() << "no Xvfb to run a window on";
  }

  // Polls the window for up to two seconds until an event of the given type arrives.
  static bool WaitFor(X11Window& window, X11Window::EEventType type, X11Window::Event& event)
  {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (std::chrono::steady_clock::now() < end)
    {
      while (window.PollEvent(event))
      {
        if (event.mType == type)
          return true;
      }
      usleep(5000);
    }
    return false;
  }

  static pid_t sServer;
  static std::string sDisplay;
};

pid_t VirtualDisplay::sServer = 0;
std::string VirtualDisplay::sDisplay;

TEST_F(VirtualDisplay, PresentsTheCanvasAndReportsPointerAndClose)
{
  DisplayVariable display(sDisplay.c_str());
  X11Window window;
  ASSERT_TRUE(window.Open(64, 32, "Vornix"));
  Canvas canvas(64, 32);
  canvas.Clear(IColor(255, 200, 100, 50));
  canvas.FillRect(IColor(255, 10, 20, 250), IRECT(32, 0, 64, 32));
  window.Present(canvas);

  // A second client reads the window back and plays the user.
  Display* peer = XOpenDisplay(sDisplay.c_str());
  ASSERT_NE(peer, nullptr);
  const Window id = window.GetWindowId();
  XEvent press{};
  press.xbutton.type = ButtonPress;
  press.xbutton.window = id;
  press.xbutton.x = 40;
  press.xbutton.y = 12;
  press.xbutton.button = Button1;
  XSendEvent(peer, id, False, ButtonPressMask, &press);
  XFlush(peer);
  X11Window::Event event;
  ASSERT_TRUE(WaitFor(window, X11Window::EEventType::kMouseDown, event)); // expose handled on the way
  EXPECT_EQ(event.mX, 40);
  EXPECT_EQ(event.mY, 12);
  EXPECT_EQ(event.mButton, 1);

  XSync(peer, False);
  XImage* image = XGetImage(peer, id, 0, 0, 64, 32, AllPlanes, ZPixmap);
  ASSERT_NE(image, nullptr);
  auto rgb = [&](int x, int y)
  {
    const unsigned long pixel = XGetPixel(image, x, y);
    return ((pixel >> 16) & 0xff) << 16 | ((pixel >> 8) & 0xff) << 8 | (pixel & 0xff);
  };
  EXPECT_EQ(rgb(5, 5), 0xc86432ul);
  EXPECT_EQ(rgb(40, 20), 0x0a14faul);
  XDestroyImage(image);

  XEvent close{};
  close.xclient.type = ClientMessage;
  close.xclient.window = id;
  close.xclient.message_type = XInternAtom(peer, "WM_PROTOCOLS", False);
  close.xclient.format = 32;
  close.xclient.data.l[0] = static_cast<long>(XInternAtom(peer, "WM_DELETE_WINDOW", False));
  XSendEvent(peer, id, False, NoEventMask, &close);
  XFlush(peer);
  EXPECT_TRUE(WaitFor(window, X11Window::EEventType::kCloseRequest, event));
  XCloseDisplay(peer);

  window.Close();
  EXPECT_FALSE(window.IsOpen());
}

} // namespace
