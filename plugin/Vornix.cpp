/*
 * Connects the framework's AAX plug-in to the signal path. The constructor declares parameters and
 * installs the editor factories, and OnParamChange forwards each changed value to the matching
 * setter. Audio blocks go through the signal path, and its latency is passed on to the host when
 * it changes.
 */
#include "Vornix.h"

#include "ParamIds.h"
#include "ParameterDeclarations.h"
#include "SwitchParameter.h"
#include "VornixConfig.h"
#include "VornixEditor.h"

Vornix::Vornix(const iplug::InstanceInfo& info)
  : iplug::IPlugAAX(info, vornix::MakePluginConfig())
{
  vornix::DeclareParameters(*this);
  // Captures this, so graphics are made for this instance whenever the framework asks.
  mMakeGraphicsFunc = [this]() { return vornix::CreateEditorGraphics(*this); };
  mLayoutFunc = vornix::BuildEditorLayout;
}

Vornix::~Vornix() = default;

void Vornix::OnParamChange(int paramIdx)
{
  const iplug::IParam* param = GetParam(paramIdx);
  if (!param)
    return;
  const double value = param->Value();
  bool on = false;
  switch (paramIdx)
  {
  case kDrive:
    mSignalPath.SetDrive(value);
    break;
  case kInput:
    mSignalPath.SetInputGain(value);
    break;
  case kOutput:
    mSignalPath.SetOutputGain(value);
    break;
  case kShape:
    mSignalPath.SetShape(value);
    break;
  case kMix:
    mSignalPath.SetMix(value);
    break;
  case kOversampling:
    // A value ReadSwitch rejects leaves the signal path's previous setting in place.
    if (vornix::ReadSwitch(value, on))
      mSignalPath.SetOversampling(on);
    break;
  case kBypass:
    if (vornix::ReadSwitch(value, on))
      mSignalPath.SetBypass(on);
    break;
  default:
    break;
  }
}

void Vornix::ProcessAudioBlock(iplug::sample** inputs, iplug::sample** outputs, int nFrames)
{
  const int latency = mSignalPath.ProcessAudioBlock(inputs, outputs, nFrames, GetSampleRate());
  // The latency is reported only when it differs from the current one, not on every block.
  if (latency != GetLatency())
    SetLatency(latency);
}

void Vornix::ResetProcessing()
{
  mSignalPath.Reset();
}
