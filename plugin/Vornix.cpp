#include "Vornix.h"

#include "ParamIds.h"
#include "ParameterDeclarations.h"
#include "VornixConfig.h"
#include "VornixEditor.h"

Vornix::Vornix(const iplug::InstanceInfo& info)
  : iplug::IPlugAAX(info, vornix::MakePluginConfig())
{
  vornix::DeclareParameters(*this);
  mMakeGraphicsFunc = [this]() { return vornix::CreateEditorGraphics(*this); };
  mLayoutFunc = vornix::BuildEditorLayout;
}

Vornix::~Vornix() = default;

void Vornix::OnParamChange(int paramIdx)
{
  if (const iplug::IParam* param = GetParam(paramIdx))
    mSignalPath.OnParamChange(paramIdx, param->Value());
}

void Vornix::ProcessAudioBlock(iplug::sample** inputs, iplug::sample** outputs, int nFrames)
{
  const int latency = mSignalPath.ProcessAudioBlock(inputs, outputs, nFrames, GetSampleRate());
  if (latency != GetLatency())
    SetLatency(latency);
}

void Vornix::ResetProcessing()
{
  mSignalPath.ResetProcessing();
}
