/*
 * Applies parameter changes from the host and from the editor to the IParams and passes them on.
 * Host changes are notified and marked for the editor's timer. Editor changes are handed to the
 * host and notified through OnParamChange and OnParamChangeUI.
 */
#include "IPlugAPIBase.h"

namespace iplug
{

IPlugAPIBase::IPlugAPIBase(const PluginConfig& config)
  : IPluginBase(config)
{
}

IPlugAPIBase::~IPlugAPIBase() = default;

void IPlugAPIBase::SetParameterValue(int paramIdx, double normalizedValue, int sampleOffset)
{
  IParam* param = GetParam(paramIdx);
  if (!param)
    return;
  param->SetNormalized(normalizedValue);
  OnParamChange(paramIdx, kHost, sampleOffset);
  MarkParamChangedForEditor(paramIdx);
}

void IPlugAPIBase::SetParameterValuePlain(int paramIdx, double value, int sampleOffset)
{
  IParam* param = GetParam(paramIdx);
  if (!param)
    return;
  param->Set(value);
  OnParamChange(paramIdx, kHost, sampleOffset);
  MarkParamChangedForEditor(paramIdx);
}

void IPlugAPIBase::SendParameterValueFromUI(int paramIdx, double normalizedValue)
{
  IParam* param = GetParam(paramIdx);
  if (!param)
    return;
  param->SetNormalized(normalizedValue);
  // The host gets the constrained normalised value, not the editor's raw one.
  InformHostOfParamChange(paramIdx, param->GetNormalized());
  OnParamChange(paramIdx, kUI);
  OnParamChangeUI(paramIdx, kUI);
}

} // namespace iplug
