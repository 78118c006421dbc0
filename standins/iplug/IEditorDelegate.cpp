/*
 * Keeps the parameter array and one change mark per parameter. Other threads set the marks, and
 * the editor's thread drains them with TransmitParamChangesToEditor to push values to the
 * controls.
 */
#include "IEditorDelegate.h"

namespace iplug
{

// A negative count is treated as zero, which gives empty arrays.
IEditorDelegate::IEditorDelegate(int nParams)
  : mNParams(nParams < 0 ? 0 : nParams)
  , mParams(new IParam[static_cast<size_t>(mNParams)])
  , mChangedForEditor(new std::atomic<bool>[static_cast<size_t>(mNParams)])
{
  for (int i = 0; i < mNParams; ++i)
    mChangedForEditor[i].store(false, std::memory_order_relaxed);
}

IEditorDelegate::~IEditorDelegate() = default;

void IEditorDelegate::SendParameterValueFromUI(int paramIdx, double normalizedValue)
{
  if (IParam* param = GetParam(paramIdx))
  {
    param->SetNormalized(normalizedValue);
    OnParamChangeUI(paramIdx, kUI);
  }
}

void IEditorDelegate::SendAllParametersToEditor()
{
  for (int i = 0; i < mNParams; ++i)
    SendParameterValueFromDelegate(i, mParams[i].GetNormalized(), true);
}

void IEditorDelegate::MarkParamChangedForEditor(int paramIdx)
{
  if (ValidParamIdx(paramIdx))
    mChangedForEditor[paramIdx].store(true, std::memory_order_release);
}

// Each mark is cleared by the exchange before the value is read, so a change marked while sending
// stays marked for the next pass.
void IEditorDelegate::TransmitParamChangesToEditor()
{
  for (int i = 0; i < mNParams; ++i)
    if (mChangedForEditor[i].exchange(false, std::memory_order_acq_rel))
      SendParameterValueFromDelegate(i, mParams[i].GetNormalized(), true);
}

} // namespace iplug
