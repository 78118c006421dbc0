#pragma once

#include <functional>

#include "../IEditorDelegate.h"

namespace iplug
{
namespace igraphics
{

class IGraphics;

/** The editor delegate of a plug-in whose editor is drawn with IGraphics: it holds the two functions that make
 *  the graphics object and lay out its controls, and the graphics object while the editor is open. */
class IGEditorDelegate : public IEditorDelegate
{
public:
  using MakeGraphicsFunc = std::function<IGraphics*()>;
  using LayoutFunc = std::function<void(IGraphics* pGraphics)>;

  explicit IGEditorDelegate(int nParams);
  ~IGEditorDelegate() override;

  MakeGraphicsFunc mMakeGraphicsFunc;
  LayoutFunc mLayoutFunc;

  IGraphics* GetUI() const { return mGraphics; }
  bool IsEditorOpen() const override { return mGraphics != nullptr; }

  /** The editor block: width, height and scale of the open editor, else the remembered triple. */
  bool SerializeEditorState(IByteChunk& chunk) const override;
  int UnserializeEditorState(const IByteChunk& chunk, int startPos) override;

  int GetRememberedWidth() const { return mRememberedWidth; }
  int GetRememberedHeight() const { return mRememberedHeight; }
  float GetRememberedScale() const { return mRememberedScale; }

protected:
  IGraphics* mGraphics = nullptr;
  int mRememberedWidth = 0;
  int mRememberedHeight = 0;
  float mRememberedScale = 0.0f;
};

} // namespace igraphics
} // namespace iplug
