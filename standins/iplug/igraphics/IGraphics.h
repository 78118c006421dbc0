#pragma once

#include <chrono>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Canvas.h"
#include "IBitmap.h"
#include "IBitmapControls.h"
#include "IBubbleControl.h"
#include "IControl.h"
#include "ICornerResizerControl.h"
#include "IText.h"
#include "NativeWindow.h"
#include "TrueTypeFont.h"
#include "Win32Resources.h"

namespace iplug
{
namespace igraphics
{

class IGEditorDelegate;

/** The editor's graphics: the panel's size in points and its draw scale, the controls, the pictures and
 * fonts, the pointer input and the drawing into a software frame buffer. */
class IGraphics : public NativeWindowHandler
{
public:
  static constexpr int kParameterTimerMs = 20;
  static constexpr int kBubbleHideMs = 1000;

  IGraphics(IGEditorDelegate& dlg, int w, int h, int fps = 60, float scale = 1.0f);
  ~IGraphics() override;
  IGraphics(const IGraphics&) = delete;
  IGraphics& operator=(const IGraphics&) = delete;

  /** The platform's window: opened in the host's native window (a NativeWindow), closed before deletion. */
  virtual void* OpenWindow(void* pParent);
  virtual void CloseWindow();
  bool WindowIsOpen() const { return mWindowOpen; }

  /** The module whose resources hold the pictures and fonts, and the screen scale the search sees. */
  void SetModuleHandle(HMODULE module) { mModule = module; }
  HMODULE GetModuleHandle() const { return mModule; }
  void SetScreenScale(float scale) { mScreenScale = scale; }
  float GetScreenScale() const { return mScreenScale; }

  // Layout
  void AttachCornerResizer(EUIResizerMode sizeMode = EUIResizerMode::Scale, bool layoutOnResize = false,
                           const IColor& color = IColor(127, 0, 0, 0),
                           const IColor& mouseOverColor = COLOR_BLACK, const IColor& dragColor = COLOR_BLACK,
                           float size = 20.0f);
  void AttachBackground(const char* fileName);
  void AttachBubbleControl(const IText& text = IText());
  /** Appends control to the list (the graphics owns it) and returns it. */
  IControl* AttachControl(IControl* control, int ctrlTag = kNoTag, const char* group = "");
  void EnableMouseOver(bool enable) { mEnableMouseOver = enable; }
  bool MouseOverEnabled() const { return mEnableMouseOver; }
  bool PlatformSupportsMultiTouch() const { return false; }
  void EnableMultiTouch(bool enable) { mEnableMultiTouch = enable; }
  bool MultiTouchEnabled() const { return mEnableMultiTouch; }

  /** Loads a font under an id; false if it cannot be found or read. */
  bool LoadFont(const char* fontId, const char* fileName);
  /** Loads a picture; targetScale 0 asks for the screen's scale. An invalid bitmap if it cannot be found. */
  IBitmap LoadBitmap(const char* fileName, int nStates = 1, bool framesAreHorizontal = false,
                     int targetScale = 0);

  int NControls() const { return static_cast<int>(mControls.size()); }
  IControl* GetControl(int idx) const;
  ICornerResizerControl* GetCornerResizer() const { return mCornerResizer.get(); }
  IBubbleControl* GetBubbleControl() const { return mBubble.get(); }

  // Size
  int Width() const { return mWidth; }
  int Height() const { return mHeight; }
  float GetDrawScale() const { return mDrawScale; }
  int WindowWidth() const { return static_cast<int>(static_cast<float>(mWidth) * mDrawScale); }
  int WindowHeight() const { return static_cast<int>(static_cast<float>(mHeight) * mDrawScale); }
  float GetMinScale() const { return mMinScale; }
  float GetMaxScale() const { return mMaxScale; }
  int FPS() const { return mFPS; }
  /** Limits of the panel's size in points, which Resize keeps to. */
  void SetSizeConstraints(int minW, int maxW, int minH, int maxH);
  /** Resizes within the limits (a NaN scale is ignored); does nothing when the values equal the current ones.
   */
  void Resize(int w, int h, float scale);

  // Parameter traffic
  IGEditorDelegate& GetDelegate() const { return mDelegate; }
  /** Every control bound to paramIdx shows the normalised value. */
  void UpdateControlsForParam(int paramIdx, double normalizedValue);
  void ShowBubbleControl(IControl* caller, float x, float y, const std::string& text);

  // Timers and drawing
  /** The platform's periodic call: runs the 20 ms parameter timer, hides the bubble, redraws. */
  virtual void OnTimer();
  /** Draws the whole panel and returns the frame buffer. */
  const Canvas& Draw();
  const Canvas& GetCanvas() const { return mCanvas; }

  // Drawing primitives for controls, in points
  void DrawBitmap(const IBitmap& bitmap, const IRECT& bounds, int frameIndex);
  void FillRect(const IColor& color, const IRECT& rect);
  void DrawText(const IText& text, const std::string& str, const IRECT& bounds);
  float MeasureText(const IText& text, const std::string& str) const;

  // Pointer input, in window pixels
  void OnMouseMove(int x, int y) override;
  void OnMouseDown(int x, int y) override;
  void OnMouseDrag(int x, int y) override;
  void OnMouseUp(int x, int y) override;
  bool GetTooltip(std::string& text, float& x, float& y) const override;

protected:
  /** Shows the panel where the platform shows it; called after every change. */
  virtual void PresentFrame();
  NativeWindow* GetNativeWindow() const { return mNativeWindow; }
  bool AnythingDirty() const;

private:
  IControl* ControlAt(float x, float y) const;
  void SetMouseOver(IControl* control, float x, float y);

  using Clock = std::chrono::steady_clock;

  IGEditorDelegate& mDelegate;
  int mWidth;
  int mHeight;
  int mFPS;
  float mDrawScale;
  float mMinScale;
  float mMaxScale;
  int mMinWidth = 0;
  int mMaxWidth = 1 << 16;
  int mMinHeight = 0;
  int mMaxHeight = 1 << 16;
  float mScreenScale = 1.0f;
  HMODULE mModule = nullptr;
  bool mEnableMouseOver = false;
  bool mEnableMultiTouch = false;
  bool mWindowOpen = false;
  bool mResized = true;
  NativeWindow* mNativeWindow = nullptr;

  std::vector<std::unique_ptr<IControl>> mControls;
  std::unique_ptr<ICornerResizerControl> mCornerResizer;
  std::unique_ptr<IBubbleControl> mBubble;
  std::map<std::string, std::unique_ptr<TrueTypeFont>> mFonts;
  std::map<std::string, std::shared_ptr<const APIBitmap>> mBitmapCache;

  IControl* mMouseOver = nullptr;
  IControl* mCaptured = nullptr;
  bool mResizing = false;
  float mLastX = 0.0f;
  float mLastY = 0.0f;
  bool mBubbleHidePending = false;
  Clock::time_point mBubbleHideAt;
  Clock::time_point mLastParameterTimer;
  Canvas mCanvas;
};

} // namespace igraphics
} // namespace iplug
