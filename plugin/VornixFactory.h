#pragma once

#include "AAX_CEffectParameters.h"
#include "IPlugStructs.h"

class Vornix;

namespace vornix
{

/** Makes one plug-in object under the process-wide factory lock; an allocation or construction failure
 *  passes on as an exception after the memory is freed and the lock released. */
Vornix* CreatePluginInstance(const iplug::InstanceInfo& info);

/** Create procedure 0: a new instance's effect-parameters part, or nullptr. */
AAX_CEffectParameters* CreateEffectParameters();

} // namespace vornix
