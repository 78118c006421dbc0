#pragma once

#include <cstddef>
#include <vector>

#include "IPlugConstants.h"

namespace iplug
{

/** The per-instance start-up record; an AAX instance carries nothing in it. */
struct InstanceInfo
{
};

/** One bus of a channel i/o configuration. */
struct IBusInfo
{
  ERoute mDirection = kInput;
  int mNChans = 0;
};

/** One channel i/o configuration, as parsed from a text such as "1-1 2-2". */
struct IOConfig
{
  std::vector<IBusInfo> mBuses[2]; // [kInput], [kOutput]

  int NBuses(ERoute direction) const { return static_cast<int>(mBuses[direction].size()); }
  const IBusInfo* GetBusInfo(ERoute direction, int index) const
  {
    if (index < 0 || index >= NBuses(direction))
      return nullptr;
    return &mBuses[direction][static_cast<size_t>(index)];
  }
  int NChansOnBusSAFE(ERoute direction, int index) const
  {
    const IBusInfo* bus = GetBusInfo(direction, index);
    return bus ? bus->mNChans : 0;
  }
  int GetTotalNChannels(ERoute direction) const
  {
    int total = 0;
    for (const IBusInfo& bus : mBuses[direction])
      total += bus.mNChans;
    return total;
  }
};

} // namespace iplug
