/*
 * Implements the editor's graphics. It owns the controls in attach order, plus an optional corner
 * handle and bubble drawn above them, and caches pictures by file and scale. Pointer events arrive
 * in window pixels and are converted to points for the controls. Every input event and timer tick
 * ends in PresentFrame, which redraws the whole panel only when something is dirty and hands the
 * pixels to the native window. The timer also forwards the delegate's parameter changes at most
 * every 20 ms and hides the bubble a second after a mouse release.
 */
#include "IGraphics.h"

#include <algorithm>
#include <cmath>

#include "IGEditorDelegate.h"

namespace iplug
{
namespace igraphics
{

// The scale limits are half and double the starting scale, so a graphics made at 1.0 can only be
// resized between 0.5 and 2.0. The canvas is sized in pixels, points times scale, truncated.
IGraphics::IGraphics(IGEditorDelegate& dlg, int w, int h, int fps, float scale)
  : mDelegate(dlg)
  , mWidth(w)
  , mHeight(h)
  , mFPS(fps)
  , mDrawScale(scale)
  , mMinScale(scale / 2.0f)
  , mMaxScale(scale * 2.0f)
  , mLastParameterTimer(Clock::now())
  , mCanvas(static_cast<int>(static_cast<float>(w) * scale), static_cast<int>(static_cast<float>(h) * scale),
            scale)
{
}

IGraphics::~IGraphics() = default;

void* IGraphics::OpenWindow(void* pParent)
{
  // The parent is taken as a NativeWindow. The graphics registers itself as its handler, takes its
  // screen scale, and returns the same pointer as the view.
  mNativeWindow = static_cast<NativeWindow*>(pParent);
  if (mNativeWindow)
  {
    mScreenScale = mNativeWindow->GetScreenScale();
    mNativeWindow->SetHandler(this);
  }
  mWindowOpen = true;
  // Restarting the parameter timer makes the first forwarding wait a full period after opening.
  mLastParameterTimer = Clock::now();
  return pParent;
}

void IGraphics::CloseWindow()
{
  if (mNativeWindow)
    mNativeWindow->SetHandler(nullptr);
  mNativeWindow = nullptr;
  mWindowOpen = false;
}

void IGraphics::AttachCornerResizer(EUIResizerMode sizeMode, bool layoutOnResize, const IColor& color,
                                    const IColor& mouseOverColor, const IColor& dragColor, float size)
{
  // The graphics holds at most one corner handle.
  if (mCornerResizer)
    return;
  mCornerResizer = std::make_unique<ICornerResizerControl>(
      IRECT(0.0f, 0.0f, static_cast<float>(mWidth), static_cast<float>(mHeight)), size, color, mouseOverColor,
      dragColor, sizeMode, layoutOnResize);
  mCornerResizer->SetAttached(this, kNoTag, "");
}

void IGraphics::AttachBackground(const char* fileName)
{
  // The background is inserted at the front, so it is drawn under every other control and is found
  // last by hit testing. A failed load gives an invalid bitmap of zero size that draws nothing.
  const IBitmap bitmap = LoadBitmap(fileName, 1, false);
  auto background = std::make_unique<IBitmapControl>(0.0f, 0.0f, bitmap, kNoParameter);
  background->SetAttached(this, kNoTag, "");
  mControls.insert(mControls.begin(), std::move(background));
}

void IGraphics::AttachBubbleControl(const IText& text)
{
  mBubble = std::make_unique<IBubbleControl>(text);
  mBubble->SetAttached(this, kNoTag, "");
}

IControl* IGraphics::AttachControl(IControl* control, int ctrlTag, const char* group)
{
  // The graphics takes ownership at once, so the caller must not delete the control.
  mControls.emplace_back(control);
  control->SetAttached(this, ctrlTag, group);
  return control;
}

IControl* IGraphics::GetControl(int idx) const
{
  if (idx < 0 || idx >= NControls())
    return nullptr;
  return mControls[static_cast<size_t>(idx)].get();
}

bool IGraphics::LoadFont(const char* fontId, const char* fileName)
{
  // Loading again under an existing id replaces the earlier font.
  std::unique_ptr<TrueTypeFont> font = TrueTypeFont::Load(mModule, fileName);
  if (!font)
    return false;
  mFonts[fontId] = std::move(font);
  return true;
}

IBitmap IGraphics::LoadBitmap(const char* fileName, int nStates, bool framesAreHorizontal, int targetScale)
{
  const float scale = targetScale > 0 ? static_cast<float>(targetScale) : mScreenScale;
  // The key joins the file name and the scale, so one file at two scales is cached twice and
  // repeated loads share the pixels.
  const std::string key = std::string(fileName) + "@" + std::to_string(scale);
  auto cached = mBitmapCache.find(key);
  if (cached == mBitmapCache.end())
  {
    std::shared_ptr<const APIBitmap> loaded = APIBitmap::Load(mModule, fileName, scale);
    // A failed load is not cached, so a later call tries the file again.
    if (!loaded)
      return IBitmap();
    cached = mBitmapCache.emplace(key, std::move(loaded)).first;
  }
  return IBitmap(cached->second, nStates, framesAreHorizontal, fileName);
}

void IGraphics::SetSizeConstraints(int minW, int maxW, int minH, int maxH)
{
  // Swapped bounds are put in order, so (500, 300) gives a minimum of 300 and a maximum of 500.
  mMinWidth = std::min(minW, maxW);
  mMaxWidth = std::max(minW, maxW);
  mMinHeight = std::min(minH, maxH);
  mMaxHeight = std::max(minH, maxH);
}

void IGraphics::Resize(int w, int h, float scale)
{
  // NaN is rejected first because std::clamp would return it unchanged; every comparison with NaN
  // is false.
  if (std::isnan(scale))
    return;
  w = std::clamp(w, mMinWidth, mMaxWidth);
  h = std::clamp(h, mMinHeight, mMaxHeight);
  // With limits 0.5 to 2.0, Resize(800, 600, 3.0) stores scale 2.0. An identical second call then
  // returns early and leaves mResized alone.
  scale = std::clamp(scale, mMinScale, mMaxScale);
  if (w == mWidth && h == mHeight && scale == mDrawScale)
    return;
  mWidth = w;
  mHeight = h;
  mDrawScale = scale;
  if (mCornerResizer)
    mCornerResizer->PlaceInPanel(IRECT(0.0f, 0.0f, static_cast<float>(w), static_cast<float>(h)));
  // mResized makes the next PresentFrame redraw even when no control is dirty.
  mResized = true;
}

void IGraphics::UpdateControlsForParam(int paramIdx, double normalizedValue)
{
  for (const auto& control : mControls)
    if (control->GetParamIdx() == paramIdx)
      control->SetValueFromDelegate(normalizedValue);
  // A frame is presented only if something became dirty, such as a control whose value actually
  // changed.
  PresentFrame();
}

void IGraphics::ShowBubbleControl(IControl* caller, float x, float y, const std::string& text)
{
  (void)caller;
  if (!mBubble)
    return;
  mBubble->Show(text, x, y);
  // A new show cancels any hide scheduled by an earlier mouse release.
  mBubbleHidePending = false;
}

void IGraphics::OnTimer()
{
  const Clock::time_point now = Clock::now();
  // Parameter changes are forwarded at most once per 20 ms, however often the platform calls.
  if (now - mLastParameterTimer >= std::chrono::milliseconds(kParameterTimerMs))
  {
    mLastParameterTimer = now;
    mDelegate.TransmitParamChangesToEditor();
  }
  if (mBubbleHidePending && now >= mBubbleHideAt)
  {
    mBubbleHidePending = false;
    if (mBubble)
      mBubble->Hide();
  }
  PresentFrame();
}

bool IGraphics::AnythingDirty() const
{
  if (mResized || (mCornerResizer && mCornerResizer->IsDirty()) || (mBubble && mBubble->IsDirty()))
    return true;
  // Hover, value, handle, bubble and size changes all raise a flag. With none set, PresentFrame
  // skips drawing.
  return std::any_of(mControls.begin(), mControls.end(), [](const auto& c) { return c->IsDirty(); });
}

const Canvas& IGraphics::Draw()
{
  const int widthPx = WindowWidth();
  const int heightPx = WindowHeight();
  // The canvas follows the window size in pixels, so a scale change from the corner handle resizes
  // it here.
  if (mCanvas.Width() != widthPx || mCanvas.Height() != heightPx || mCanvas.GetDrawScale() != mDrawScale)
    mCanvas.Resize(widthPx, heightPx, mDrawScale);
  mCanvas.Clear(COLOR_BLACK);
  // The order gives the layering: controls in attach order, then the handle, then the bubble on
  // top of all.
  for (const auto& control : mControls)
  {
    control->Draw(*this);
    control->SetClean();
  }
  if (mCornerResizer)
  {
    mCornerResizer->Draw(*this);
    mCornerResizer->SetClean();
  }
  if (mBubble)
  {
    mBubble->Draw(*this);
    mBubble->SetClean();
  }
  mResized = false;
  return mCanvas;
}

void IGraphics::PresentFrame()
{
  if (!AnythingDirty())
    return;
  Draw();
  if (mNativeWindow)
    mNativeWindow->ShowFrame(mCanvas.GetPixels(), mCanvas.Width(), mCanvas.Height());
}

void IGraphics::DrawBitmap(const IBitmap& bitmap, const IRECT& bounds, int frameIndex)
{
  if (bitmap.IsValid())
    mCanvas.DrawBitmapFrame(*bitmap.GetAPIBitmap(), frameIndex, bitmap.N(), bounds);
}

void IGraphics::FillRect(const IColor& color, const IRECT& rect)
{
  mCanvas.FillRect(color, rect);
}

void IGraphics::DrawText(const IText& text, const std::string& str, const IRECT& bounds)
{
  auto font = mFonts.find(text.mFont);
  if (font != mFonts.end())
    mCanvas.DrawText(*font->second, str, text.mSize, text.mFGColor, bounds, true);
}

float IGraphics::MeasureText(const IText& text, const std::string& str) const
{
  auto font = mFonts.find(text.mFont);
  return font == mFonts.end() ? 0.0f : font->second->MeasureText(str, text.mSize);
}

IControl* IGraphics::ControlAt(float x, float y) const
{
  // Searching from the last attached control finds the topmost one where controls overlap.
  for (auto it = mControls.rbegin(); it != mControls.rend(); ++it)
    if ((*it)->GetRECT().Contains(x, y))
      return it->get();
  return nullptr;
}

void IGraphics::SetMouseOver(IControl* control, float x, float y)
{
  // On a change of target, the old control gets OnMouseOut first. The same control gets
  // OnMouseOver again on every move.
  if (control != mMouseOver && mMouseOver)
    mMouseOver->OnMouseOut();
  mMouseOver = control;
  if (control)
    control->OnMouseOver(x, y);
}

void IGraphics::OnMouseMove(int x, int y)
{
  // Pixels are divided by the draw scale, so at scale 2 the pixel (100, 60) becomes the point (50,
  // 30).
  const float px = static_cast<float>(x) / mDrawScale;
  const float py = static_cast<float>(y) / mDrawScale;
  if (mEnableMouseOver)
  {
    if (mCornerResizer && mCornerResizer->GetRECT().Contains(px, py))
      SetMouseOver(mCornerResizer.get(), px, py);
    else
      SetMouseOver(ControlAt(px, py), px, py);
  }
  PresentFrame();
}

void IGraphics::OnMouseDown(int x, int y)
{
  const float px = static_cast<float>(x) / mDrawScale;
  const float py = static_cast<float>(y) / mDrawScale;
  // The corner handle is tested before the other controls and gets raw pixels, because its drag
  // changes the scale this conversion uses.
  if (mCornerResizer && mCornerResizer->GetRECT().Contains(px, py))
  {
    mResizing = true;
    mCornerResizer->BeginDrag(static_cast<float>(x), static_cast<float>(y), mDrawScale);
  }
  else if ((mCaptured = ControlAt(px, py)))
    mCaptured->OnMouseDown(px, py);
  // The last position is kept in points so that drags can report deltas.
  mLastX = px;
  mLastY = py;
  PresentFrame();
}

void IGraphics::OnMouseDrag(int x, int y)
{
  if (mResizing)
    mCornerResizer->Drag(static_cast<float>(x), static_cast<float>(y));
  else if (mCaptured)
  {
    const float px = static_cast<float>(x) / mDrawScale;
    const float py = static_cast<float>(y) / mDrawScale;
    // The deltas are measured from the previous drag event, not from the press.
    mCaptured->OnMouseDrag(px, py, px - mLastX, py - mLastY);
    mLastX = px;
    mLastY = py;
  }
  PresentFrame();
}

void IGraphics::OnMouseUp(int x, int y)
{
  if (mResizing)
  {
    mResizing = false;
    mCornerResizer->EndDrag();
  }
  else if (mCaptured)
  {
    mCaptured->OnMouseUp(static_cast<float>(x) / mDrawScale, static_cast<float>(y) / mDrawScale);
    // Capture ends with the release, so later drags reach no control until the next press.
    mCaptured = nullptr;
  }
  if (mBubble && mBubble->IsShown())
  {
    // Any release while the bubble is shown schedules it to hide a second later, and OnTimer
    // carries that out.
    mBubbleHidePending = true;
    mBubbleHideAt = Clock::now() + std::chrono::milliseconds(kBubbleHideMs);
  }
  PresentFrame();
}

bool IGraphics::GetTooltip(std::string& text, float& x, float& y) const
{
  // The tooltip reports the bubble's anchor point, not its drawn box.
  if (!mBubble || !mBubble->IsShown())
    return false;
  text = mBubble->GetText();
  x = mBubble->GetX();
  y = mBubble->GetY();
  return true;
}

} // namespace igraphics
} // namespace iplug
