#pragma once

#include <functional>
#include <string>

#include "IGraphicsStructs.h"
#include "IPlugConstants.h"

namespace iplug
{
class IParam;

namespace igraphics
{

class IControl;
class IGraphics;
class Canvas;

/** Runs after a user's change of a control's value has gone to the plug-in. */
using IActionFunction = std::function<void(IControl* pCaller)>;

/** The framework's bubble action: shows the value bubble at the middle of the control's top edge with the
 *  parameter's display text and unit. */
void ShowBubbleActionFunc(IControl* pCaller);

/** A control of the editor: bounds in points, the parameter it is bound to and its normalised value. */
class IControl
{
public:
  explicit IControl(const IRECT& bounds, int paramIdx = kNoParameter, IActionFunction actionFunc = nullptr);
  IControl(const IControl&) = delete;
  IControl& operator=(const IControl&) = delete;
  virtual ~IControl();

  virtual void Draw(IGraphics& g) = 0;
  virtual void OnMouseDown(float x, float y);
  virtual void OnMouseDrag(float x, float y, float dX, float dY);
  virtual void OnMouseUp(float x, float y);
  virtual void OnMouseOver(float x, float y);
  virtual void OnMouseOut();

  /** The plug-in's side changed the parameter: show the value. */
  virtual void SetValueFromDelegate(double normalizedValue);
  /** The user changed the value: it goes to the plug-in, then the action function runs. */
  void SetValueFromUserInput(double normalizedValue);

  const IRECT& GetRECT() const { return mRECT; }
  int GetParamIdx() const { return mParamIdx; }
  const IParam* GetParam() const;
  double GetValue() const { return mValue; }
  int GetTag() const { return mTag; }
  const char* GetGroup() const { return mGroup.c_str(); }
  bool GetMouseIsOver() const { return mMouseIsOver; }
  void SetActionFunction(IActionFunction actionFunc) { mActionFunc = std::move(actionFunc); }
  const IActionFunction& GetActionFunction() const { return mActionFunc; }

  /** Set by the graphics object when the control is attached. */
  void SetAttached(IGraphics* graphics, int tag, const char* group);
  IGraphics* GetUI() const { return mGraphics; }

  bool IsDirty() const { return mDirty; }
  void SetDirty() { mDirty = true; }
  void SetClean() { mDirty = false; }

protected:
  IRECT mRECT;
  int mParamIdx;
  double mValue = 0.0;
  bool mMouseIsOver = false;

private:
  IActionFunction mActionFunc;
  IGraphics* mGraphics = nullptr;
  int mTag = kNoTag;
  std::string mGroup;
  bool mDirty = true;
};

} // namespace igraphics
} // namespace iplug
