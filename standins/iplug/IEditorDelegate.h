#pragma once

#include <atomic>
#include <memory>

#include "IByteChunk.h"
#include "IParam.h"
#include "IPlugConstants.h"

namespace iplug
{

/** The part of a plug-in that its editor talks to: the list of parameter objects, the traffic between the
 *  editor's controls and the plug-in, and the editor's saved state. */
class IEditorDelegate
{
public:
  explicit IEditorDelegate(int nParams);
  IEditorDelegate(const IEditorDelegate&) = delete;
  IEditorDelegate& operator=(const IEditorDelegate&) = delete;
  virtual ~IEditorDelegate();

  int NParams() const { return mNParams; }
  /** The parameter at paramIdx, or nullptr for an index out of range. */
  IParam* GetParam(int paramIdx) { return ValidParamIdx(paramIdx) ? &mParams[paramIdx] : nullptr; }
  const IParam* GetParam(int paramIdx) const
  {
    return ValidParamIdx(paramIdx) ? &mParams[paramIdx] : nullptr;
  }
  bool ValidParamIdx(int paramIdx) const { return paramIdx >= 0 && paramIdx < mNParams; }

  /** The editor window: made on opening, deleted on closing. The graphics delegate implements these. */
  virtual void* OpenWindow(void* pParent)
  {
    (void)pParent;
    return nullptr;
  }
  virtual void CloseWindow() {}
  virtual bool IsEditorOpen() const { return false; }

  /** Editor to plug-in: a control's gesture begins, moves the value, and ends. */
  virtual void BeginInformHostOfParamChangeFromUI(int paramIdx) { (void)paramIdx; }
  virtual void SendParameterValueFromUI(int paramIdx, double normalizedValue);
  virtual void EndInformHostOfParamChangeFromUI(int paramIdx) { (void)paramIdx; }

  /** Plug-in to editor: the controls bound to paramIdx show the value. */
  virtual void SendParameterValueFromDelegate(int paramIdx, double value, bool normalized)
  {
    (void)paramIdx;
    (void)value;
    (void)normalized;
  }
  /** Sends every parameter's normalised value to the editor's controls. */
  void SendAllParametersToEditor();

  /** Called on the editor's thread after a control changed a parameter. */
  virtual void OnParamChangeUI(int paramIdx, EParamSource source)
  {
    (void)paramIdx;
    (void)source;
  }

  /** Marks a parameter whose value changed outside the editor; the editor's timer picks it up. */
  void MarkParamChangedForEditor(int paramIdx);
  /** Hands every marked parameter's current value to the editor's controls and clears the marks. */
  void TransmitParamChangesToEditor();

  /** The editor block of the saved state. */
  virtual bool SerializeEditorState(IByteChunk& chunk) const
  {
    (void)chunk;
    return true;
  }
  virtual int UnserializeEditorState(const IByteChunk& chunk, int startPos)
  {
    (void)chunk;
    return startPos;
  }

private:
  int mNParams;
  std::unique_ptr<IParam[]> mParams;
  std::unique_ptr<std::atomic<bool>[]> mChangedForEditor;
};

} // namespace iplug
