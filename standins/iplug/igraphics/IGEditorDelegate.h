#pragma once

#include <functional>

#include "../IEditorDelegate.h"

namespace iplug
{
namespace igraphics
{

class IGraphics;

/** The editor delegate of a plug-in whose editor is drawn with IGraphics: it holds the two functions that
 * make the graphics object and lay out its controls, the graphics object while the editor is open, and the
 * editor's size and scale remembered while it is closed. */
class IGEditorDelegate : public IEditorDelegate
{
public:
  using MakeGraphicsFunc = std::function<IGraphics*()>;
  using LayoutFunc = std::function<void(IGraphics* pGraphics)>;

  explicit IGEditorDelegate(int nParams);
  ~IGEditorDelegate() override;

  MakeGraphicsFunc mMakeGraphicsFunc;
  LayoutFunc mLayoutFunc;

  /** Opening: a new graphics object from the make-graphics function, resized to the remembered triple when
   * all three are non-zero, its window opened in pParent, the layout run, and every parameter sent to it. */
  void* OpenWindow(void* pParent) override;
  /** Closing: the size and scale are remembered, the window closed and the graphics deleted with its
   * controls. */
  void CloseWindow() override;

  IGraphics* GetUI() const { return mGraphics; }
  bool IsEditorOpen() const override { return mGraphics != nullptr; }
  void SendParameterValueFromDelegate(int paramIdx, double value, bool normalized) override;

  /** The editor block: width, height and scale of the open editor, else the remembered triple. */
  bool SerializeEditorState(IByteChunk& chunk) const override;
  /** Reads the editor block: an open editor is resized to it when all three are non-zero; a closed one
   *  remembers the three values as read. Returns the position after it, or -1 when the data runs short. */
  int UnserializeEditorState(const IByteChunk& chunk, int startPos) override;

  int GetRememberedWidth() const { return mRememberedWidth; }
  int GetRememberedHeight() const { return mRememberedHeight; }
  float GetRememberedScale() const { return mRememberedScale; }

protected:
  /** The limits of the editor's size in points, which it keeps to when resized. */
  void SetEditorSizeLimits(int minWidth, int maxWidth, int minHeight, int maxHeight);

private:
  IGraphics* mGraphics = nullptr;
  int mRememberedWidth = 0;
  int mRememberedHeight = 0;
  float mRememberedScale = 0.0f;
  int mMinWidth = 0;
  int mMaxWidth = 1 << 16;
  int mMinHeight = 0;
  int mMaxHeight = 1 << 16;
};

} // namespace igraphics
} // namespace iplug
