/*
 * Connects a framework instance to the host's render path. ResetFieldData writes the instance's
 * own address into the private-data field of the host's render context. StaticRenderAudio,
 * registered as the component's process procedure, reads that address back from each context and
 * calls the instance's RenderAudio. DescribeComponent builds the component from a SetupInfo: nodes
 * first, then the property map, then the process procedure. Any failed call throws through
 * AAX_CheckedResult.
 */
#include "AAX_CIPlugParameters.h"

#include <algorithm>
#include <cstring>

#include "AAX_Registration.h"

namespace iplug
{

AAX_CIPlugParameters::AAX_CIPlugParameters() = default;
AAX_CIPlugParameters::~AAX_CIPlugParameters() = default;

AAX_Result AAX_CIPlugParameters::ResetFieldData(AAX_CFieldIndex field, void* data, uint32_t size) const
{
  // Only the private-data field is handled here; every other field goes to the base class
  // unchanged.
  if (field != kAAX_FieldIndex_PrivateData)
    return AAX_CEffectParameters::ResetFieldData(field, data, size);
  if (!data)
    return AAX_ERROR_NULL_ARGUMENT;
  // The field must hold a whole pointer: with 8-byte pointers, a 4-byte field is refused.
  if (size < sizeof(void*))
    return AAX_ERROR_ARGUMENT_OUT_OF_RANGE;
  const AAX_CIPlugParameters* self = this;
  // memcpy copies the pointer's bytes instead of storing through a cast, so the host's field need
  // not be aligned for a pointer.
  std::memcpy(data, &self, sizeof(self));
  return AAX_SUCCESS;
}

void AAX_CIPlugParameters::StaticRenderAudio(AAX_SRenderContext* const instancesBegin[],
                                             const void* instancesEnd)
{
  // Each slot from instancesBegin up to instancesEnd holds one instance's context; a call for
  // three instances walks three slots.
  for (AAX_SRenderContext* const* walk = instancesBegin; walk < instancesEnd; ++walk)
  {
    AAX_SRenderContext* context = *walk;
    // A context whose private-data field was never filled is skipped, so that instance is not
    // rendered in this call.
    if (!context || !context->mPrivateData)
      continue;
    AAX_CIPlugParameters* instance = nullptr;
    // The bytes ResetFieldData wrote are copied back the same way, giving the same instance
    // pointer.
    std::memcpy(&instance, context->mPrivateData, sizeof(instance));
    if (instance)
      instance->RenderAudio(context);
  }
}

AAX_Result AAX_CIPlugParameters::DescribeComponent(AAX_IEffectDescriptor* descriptor, const SetupInfo& setup)
{
  // Each assignment to err throws on a failing code, so the first failed call ends the description
  // and the registration reports that call's code.
  AAX_CheckedResult err;
  if (!descriptor)
    throw AAX_CheckedResult::Exception(AAX_ERROR_NULL_OBJECT);
  AAX_IComponentDescriptor* component = descriptor->NewComponentDescriptor();
  if (!component)
    throw AAX_CheckedResult::Exception(AAX_ERROR_NULL_OBJECT);

  if (setup.mWantsGlobalMIDI)
    err = component->AddNode(AAX_eNodeType_GlobalMIDI, setup.mGlobalMIDINodeName, setup.mGlobalMIDIMask);
  if (setup.mWantsInputMIDI)
    err = component->AddNode(AAX_eNodeType_LocalMIDIInput, setup.mInputMIDINodeName, setup.mInputMIDIMask);
  // The count is clamped to 0..kMaxAdditionalMIDINodes: a negative count adds no node and an
  // oversized one adds the maximum. Each extra node reuses the input MIDI name and mask.
  const int additionalMIDINodes = std::clamp(setup.mNumAdditionalInputMIDINodes, 0,
                                             static_cast<int32_t>(SetupInfo::kMaxAdditionalMIDINodes));
  for (int i = 0; i < additionalMIDINodes; ++i)
    err = component->AddNode(AAX_eNodeType_LocalMIDIInput, setup.mInputMIDINodeName, setup.mInputMIDIMask);
  if (setup.mWantsOutputMIDI)
    err = component->AddNode(AAX_eNodeType_LocalMIDIOutput, setup.mOutputMIDINodeName, setup.mOutputMIDIMask);
  if (setup.mWantsTransport)
    err = component->AddNode(AAX_eNodeType_Transport, "Transport", 0xffff);
  if (setup.mMeterCount > 0 && setup.mMeterIds)
    err = component->AddMeters(setup.mMeterIds, static_cast<uint32_t>(setup.mMeterCount));
  // Clamping keeps the index below kMaxAuxOutputStems, so a count of, say, 20 reads only that many
  // entries of the format and name arrays.
  const int auxStems =
      std::clamp(setup.mNumAuxOutputStems, 0, static_cast<int32_t>(SetupInfo::kMaxAuxOutputStems));
  for (int i = 0; i < auxStems; ++i)
    err = component->AddAuxOutputStem(setup.mAuxOutputStemFormats[i], setup.mAuxOutputStemNames[i]);
  if (setup.mHasSideChainInput)
    err = component->AddSideChainIn();

  AAX_IPropertyMap* properties = component->NewPropertyMap();
  if (!properties)
    throw AAX_CheckedResult::Exception(AAX_ERROR_NULL_OBJECT);
  err = properties->AddProperty(AAX_eProperty_ManufacturerID, static_cast<int32_t>(setup.mManufacturerCode));
  err = properties->AddProperty(AAX_eProperty_ProductID, static_cast<int32_t>(setup.mProductCode));
  err = properties->AddProperty(AAX_eProperty_PlugInID_Native, static_cast<int32_t>(setup.mNativeTypeCode));
  if (setup.mAudioSuiteTypeCode != SetupInfo::kNone)
    err = properties->AddProperty(AAX_eProperty_PlugInID_AudioSuite,
                                  static_cast<int32_t>(setup.mAudioSuiteTypeCode));
  err = properties->AddProperty(AAX_eProperty_InputStemFormat, setup.mInputStemFormat);
  err = properties->AddProperty(AAX_eProperty_OutputStemFormat, setup.mOutputStemFormat);
  err = properties->AddProperty(AAX_eProperty_LatencyContribution, setup.mReportedLatency);
  err = properties->AddProperty(AAX_eProperty_CanBypass, setup.mHostMayBypass ? 1 : 0);
  // Hybrid formats are declared only as a pair; if either one is AAX_eStemFormat_None, neither
  // property is added.
  if (setup.mHybridInputStemFormat != AAX_eStemFormat_None &&
      setup.mHybridOutputStemFormat != AAX_eStemFormat_None)
  {
    err = properties->AddProperty(AAX_eProperty_HybridOutputStemFormat, setup.mHybridOutputStemFormat);
    err = properties->AddProperty(AAX_eProperty_HybridInputStemFormat, setup.mHybridInputStemFormat);
  }
  if (setup.mHasSideChainInput)
    err = properties->AddProperty(AAX_eProperty_SupportsSideChainInput, 1);
  if (setup.mProperty151)
    err = properties->AddProperty(AAX_eProperty_Constraint_NeverCache, 1);
  err = properties->AddProperty(AAX_eProperty_UsesClientGUI, 1);
  if (!setup.mProperty304)
    err = properties->AddProperty(AAX_eProperty_Constraint_AlwaysProcess, 0);
  if (setup.mWantsTransport)
    err = properties->AddProperty(AAX_eProperty_UsesTransport, 1);

  // The process procedure goes in last, with the finished property map. The component is handed to
  // the effect descriptor only after that.
  err = component->AddProcessProc(&StaticRenderAudio, properties);
  err = descriptor->AddComponent(component);
  // Reaching this line means every call above succeeded, because any failure has already thrown.
  return AAX_SUCCESS;
}

} // namespace iplug
