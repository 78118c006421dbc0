#pragma once

#include "IPlugAAX.h"
#include "SignalPath.h"

/** The plug-in: one object per insert. It joins the framework's AAX plug-in to the effect's signal path. */
class Vornix : public iplug::IPlugAAX
{
public:
  explicit Vornix(const iplug::InstanceInfo& info);
  ~Vornix() override;

  using iplug::IPlugAAX::OnParamChange;
  /** Hands the parameter's new plain value to the signal path's setter for it. */
  void OnParamChange(int paramIdx) override;

  /** The insert's state: the editor block, then the parameter block. */
  bool WriteState(iplug::IByteChunk& chunk) const override;
  int ReadState(const iplug::IByteChunk& chunk, int startPos) override;

  void ProcessAudioBlock(iplug::sample** inputs, iplug::sample** outputs, int nFrames) override;
  void ResetProcessing() override;

private:
  vornix::dsp::SignalPath mSignalPath;
};
