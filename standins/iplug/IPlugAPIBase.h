#pragma once

#include "IPluginBase.h"

namespace iplug
{

/** The host-facing half of a plug-in: parameter changes made by the host and by the editor. */
class IPlugAPIBase : public IPluginBase
{
public:
  explicit IPlugAPIBase(const PluginConfig& config);
  ~IPlugAPIBase() override;

  /** A change made by the host, as a normalised value: stored, notified, and marked for the editor. */
  void SetParameterValue(int paramIdx, double normalizedValue, int sampleOffset = -1);
  /** A change made by the host, as a plain value, which the parameter constrains before notification. */
  void SetParameterValuePlain(int paramIdx, double value, int sampleOffset = -1);

  /** An editor change: stored, handed to the host and notified. */
  void SendParameterValueFromUI(int paramIdx, double normalizedValue) override;
  void BeginInformHostOfParamChangeFromUI(int paramIdx) override { BeginInformHostOfParamChange(paramIdx); }
  void EndInformHostOfParamChangeFromUI(int paramIdx) override { EndInformHostOfParamChange(paramIdx); }

  /** The host's copy of a parameter; the API wrapper implements these. */
  virtual void BeginInformHostOfParamChange(int paramIdx) { (void)paramIdx; }
  virtual void InformHostOfParamChange(int paramIdx, double normalizedValue)
  {
    (void)paramIdx;
    (void)normalizedValue;
  }
  virtual void EndInformHostOfParamChange(int paramIdx) { (void)paramIdx; }
};

} // namespace iplug
