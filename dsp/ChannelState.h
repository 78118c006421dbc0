#pragma once

#include "Equaliser.h"
#include "Oversampler.h"

namespace vornix::dsp
{
// Everything one channel of the signal path keeps from frame to frame: its oversampler (the half-band
// filters and the dry delay, used while oversampling; Reset silences them) and its equaliser filters,
// which run on across resets.
struct ChannelState : Oversampler, EqualiserFilters
{
};
} // namespace vornix::dsp
