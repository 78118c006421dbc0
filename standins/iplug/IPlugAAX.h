#pragma once

#include "IPlugAPIBase.h"
#include "IPlugProcessor.h"
#include "IPlugStructs.h"

namespace iplug
{

/** The AAX plug-in base: the API half and the processor joined for one AAX instance. */
class IPlugAAX : public IPlugAPIBase, public IPlugProcessor
{
public:
  IPlugAAX(const InstanceInfo& info, const PluginConfig& config);
  ~IPlugAAX() override;

  using IPlugProcessor::GetLatency;
  void SetLatency(int latency) override;
};

} // namespace iplug
