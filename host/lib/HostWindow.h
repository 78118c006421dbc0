#pragma once

#include <vector>

#include "AAX_IHost.h"
#include "HostObject.h"
#include "NativeWindow.h"

// The native window the host opens an editor in, and the view container that hands it to the editor.
namespace vornix::host
{

/** Keeps the last frame the editor showed and passes the host's pointer actions to the editor attached. */
class HostNativeWindow : public NativeWindow
{
public:
  HostNativeWindow(float screenScale, bool wantsScreenWindow)
    : mScreenScale(screenScale)
    , mWantsScreenWindow(wantsScreenWindow)
  {
  }
  HostNativeWindow(const HostNativeWindow&) = delete;
  HostNativeWindow& operator=(const HostNativeWindow&) = delete;
  ~HostNativeWindow() override = default;

  /** An editor detaching leaves the window empty: its last frame is dropped. */
  void SetHandler(NativeWindowHandler* handler) override;
  void ShowFrame(const unsigned char* rgba, int width, int height) override;
  float GetScreenScale() const override { return mScreenScale; }
  bool WantsScreenWindow() const override { return mWantsScreenWindow; }
  void OnScreenWindowClosed() override { mScreenWindowClosed = true; }

  /** The attached editor, nullptr while none is. */
  NativeWindowHandler* Handler() const { return mHandler; }
  bool HasFrame() const { return mFrameWidth > 0 && mFrameHeight > 0; }
  int FrameWidth() const { return mFrameWidth; }
  int FrameHeight() const { return mFrameHeight; }
  /** FrameWidth × FrameHeight RGBA pixels, rows from the top. */
  const std::vector<unsigned char>& FramePixels() const { return mFrame; }
  /** Whether the person closed the editor's screen window. */
  bool ScreenWindowClosed() const { return mScreenWindowClosed; }

private:
  float mScreenScale;
  bool mWantsScreenWindow;
  bool mScreenWindowClosed = false;
  NativeWindowHandler* mHandler = nullptr;
  std::vector<unsigned char> mFrame;
  int mFrameWidth = 0;
  int mFrameHeight = 0;
};

/** The view container (IID_IAAXViewContainerV1) whose native window is a HostNativeWindow. */
class HostViewContainer : public HostObject<AAX_IACFViewContainer>
{
public:
  explicit HostViewContainer(HostNativeWindow& window)
    : HostObject(IID_IAAXViewContainerV1)
    , mWindow(window)
  {
  }

  /** The window as the NativeWindow the editor expects behind the pointer. */
  void* GetPtr() override { return static_cast<NativeWindow*>(&mWindow); }
  AAX_Result SetViewSize(int32_t width, int32_t height) override;

private:
  HostNativeWindow& mWindow;
};

} // namespace vornix::host
