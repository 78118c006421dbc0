#pragma once

#include "AAX_CEffectParameters.h"
#include "AAX_IDescription.h"
#include "AAX_RenderContext.h"
#include "SetupInfo.h"

namespace iplug
{

/** The framework's AAX effect-parameters part: the render procedure that the host calls and the component
 *  description it is registered by. */
class AAX_CIPlugParameters : public AAX_CEffectParameters
{
public:
  AAX_CIPlugParameters();
  ~AAX_CIPlugParameters() override;

  /** Writes this object's pointer into the private-data field of the host's render context. */
  AAX_Result ResetFieldData(AAX_CFieldIndex field, void* data, uint32_t size) const override;

  /** The render procedure registered for every component. */
  static void StaticRenderAudio(AAX_SRenderContext* const instancesBegin[], const void* instancesEnd);

  /** Describes one component from setup into descriptor. A failing step throws AAX_CheckedResult::Exception
   *  with its code; success returns AAX_SUCCESS. */
  static AAX_Result DescribeComponent(AAX_IEffectDescriptor* descriptor, const SetupInfo& setup);

protected:
  virtual void RenderAudio(AAX_SRenderContext* context) = 0;
};

} // namespace iplug
