/*
 * Implements the editor side of the delegate for a graphics-drawn editor. The graphics object
 * exists only between OpenWindow and CloseWindow. While it is absent, the width, height and scale
 * live in the remembered fields, which both the editor state block and the next opening read.
 * Parameter values from the plug-in reach the graphics only while it exists.
 */
#include "IGEditorDelegate.h"

#include "IGraphics.h"

namespace iplug
{
namespace igraphics
{

IGEditorDelegate::IGEditorDelegate(int nParams)
  : IEditorDelegate(nParams)
{
}

IGEditorDelegate::~IGEditorDelegate()
{
  // Closing here deletes any graphics still open, together with its controls.
  CloseWindow();
}

void IGEditorDelegate::SetEditorSizeLimits(int minWidth, int maxWidth, int minHeight, int maxHeight)
{
  mMinWidth = minWidth;
  mMaxWidth = maxWidth;
  mMinHeight = minHeight;
  mMaxHeight = maxHeight;
}

void* IGEditorDelegate::OpenWindow(void* pParent)
{
  // A graphics object is made only when none exists. If no make function is set or it returns
  // null, opening returns null.
  if (!mGraphics && mMakeGraphicsFunc)
    mGraphics = mMakeGraphicsFunc();
  if (!mGraphics)
    return nullptr;
  mGraphics->SetSizeConstraints(mMinWidth, mMaxWidth, mMinHeight, mMaxHeight);
  // Zeros mean nothing has been remembered yet, so the graphics keeps the size it was made with.
  if (mRememberedWidth != 0 && mRememberedHeight != 0 && mRememberedScale != 0.0f)
    mGraphics->Resize(mRememberedWidth, mRememberedHeight, mRememberedScale);
  void* view = mGraphics->OpenWindow(pParent);
  // Layout runs after the window opens, so the screen scale from the native window is already set
  // when controls load their pictures. The parameters are sent afterward so the new controls start
  // in step.
  if (mLayoutFunc)
    mLayoutFunc(mGraphics);
  // Touch input would be registered here; no Linux platform reports multi-touch input.
  SendAllParametersToEditor();
  return view;
}

void IGEditorDelegate::CloseWindow()
{
  if (!mGraphics)
    return;
  // The size and scale are read before deletion so that a reopen or a state save can restore them.
  mRememberedWidth = mGraphics->Width();
  mRememberedHeight = mGraphics->Height();
  mRememberedScale = mGraphics->GetDrawScale();
  mGraphics->CloseWindow();
  delete mGraphics;
  mGraphics = nullptr;
}

void IGEditorDelegate::SendParameterValueFromDelegate(int paramIdx, double value, bool normalized)
{
  if (!mGraphics)
    return;
  const IParam* param = GetParam(paramIdx);
  if (!param)
    return;
  // Plain values go through the parameter's ToNormalized, since controls hold normalised values.
  mGraphics->UpdateControlsForParam(paramIdx, normalized ? value : param->ToNormalized(value));
}

bool IGEditorDelegate::SerializeEditorState(IByteChunk& chunk) const
{
  const int width = mGraphics ? mGraphics->Width() : mRememberedWidth;
  const int height = mGraphics ? mGraphics->Height() : mRememberedHeight;
  const float scale = mGraphics ? mGraphics->GetDrawScale() : mRememberedScale;
  // The width, height, scale order must match the reads in UnserializeEditorState.
  chunk.Put(&width);
  chunk.Put(&height);
  chunk.Put(&scale);
  return true;
}

int IGEditorDelegate::UnserializeEditorState(const IByteChunk& chunk, int startPos)
{
  int width = 0;
  int height = 0;
  float scale = 0.0f;
  int pos = chunk.Get(&width, startPos);
  pos = chunk.Get(&height, pos);
  pos = chunk.Get(&scale, pos);
  if (mGraphics)
  {
    if (width != 0 && height != 0 && scale != 0.0f)
      mGraphics->Resize(width, height, scale);
  }
  else
  {
    mRememberedWidth = width;
    mRememberedHeight = height;
    mRememberedScale = scale;
  }
  return pos;
}

} // namespace igraphics
} // namespace iplug
