/*
 * Records what a module's description entry declares, in host-owned objects. The collection makes
 * effect descriptors, which make component descriptors, which make property maps. Each object is
 * owned through a unique_ptr by the object that made it and handed out as a raw pointer, so it
 * lives as long as its maker. Every call goes through the collection's OnCall first, and a refusal
 * is returned before any argument is checked or anything is recorded. Add calls take only objects
 * made by the same maker, and they find them by comparing pointers.
 */
#include "HostDescription.h"

#include <algorithm>

namespace vornix::host
{

AAX_Result HostPropertyMap::AddProperty(AAX_EProperty property, AAX_CPropertyValue value)
{
  if (const AAX_Result refused = mCollection.OnCall("AddProperty"); refused != AAX_SUCCESS)
    return refused;
  // A property given again replaces its earlier value.
  mValues[property] = value;
  return AAX_SUCCESS;
}

AAX_CBoolean HostPropertyMap::GetProperty(AAX_EProperty property, AAX_CPropertyValue* value) const
{
  const auto found = mValues.find(property);
  // An unknown property gives 0 and leaves *value unchanged.
  if (found == mValues.end())
    return 0;
  if (value)
    *value = found->second;
  return 1;
}

AAX_IPropertyMap* HostComponentDescriptor::NewPropertyMap()
{
  if (mCollection.OnCall("NewPropertyMap") != AAX_SUCCESS)
    return nullptr;
  mPropertyMaps.push_back(std::make_unique<HostPropertyMap>(mCollection));
  return mPropertyMaps.back().get();
}

AAX_Result HostComponentDescriptor::AddNode(AAX_ENodeType type, const char* name, uint32_t channelMask)
{
  if (const AAX_Result refused = mCollection.OnCall("AddNode"); refused != AAX_SUCCESS)
    return refused;
  // The call is already logged by OnCall before a null name is rejected.
  if (!name)
    return AAX_ERROR_NULL_ARGUMENT;
  mNodes.push_back({type, name, channelMask});
  return AAX_SUCCESS;
}

AAX_Result HostComponentDescriptor::AddSideChainIn()
{
  if (const AAX_Result refused = mCollection.OnCall("AddSideChainIn"); refused != AAX_SUCCESS)
    return refused;
  ++mSideChainInputs;
  return AAX_SUCCESS;
}

AAX_Result HostComponentDescriptor::AddMeters(const AAX_CTypeID* meterIds, uint32_t meterCount)
{
  if (const AAX_Result refused = mCollection.OnCall("AddMeters"); refused != AAX_SUCCESS)
    return refused;
  // A null list is accepted when the count is 0, and nothing is appended.
  if (!meterIds && meterCount > 0)
    return AAX_ERROR_NULL_ARGUMENT;
  mMeters.insert(mMeters.end(), meterIds, meterIds + meterCount);
  return AAX_SUCCESS;
}

AAX_Result HostComponentDescriptor::AddAuxOutputStem(int32_t stemFormat, const char* name)
{
  if (const AAX_Result refused = mCollection.OnCall("AddAuxOutputStem"); refused != AAX_SUCCESS)
    return refused;
  // A null name is stored as an empty string, not rejected.
  mAuxOutputStems.push_back({stemFormat, name ? name : ""});
  return AAX_SUCCESS;
}

AAX_Result HostComponentDescriptor::AddProcessProc(AAX_CProcessProc proc, AAX_IPropertyMap* properties)
{
  if (const AAX_Result refused = mCollection.OnCall("AddProcessProc"); refused != AAX_SUCCESS)
    return refused;
  if (!proc)
    return AAX_ERROR_NULL_ARGUMENT;
  // Only a map this component made can describe it; a null map means no properties.
  const HostPropertyMap* map = FindMap(properties);
  // A map from another component or from elsewhere is rejected, while a null map is stored as no
  // properties.
  if (properties && !map)
    return AAX_ERROR_NULL_OBJECT;
  mProcessProcs.push_back({proc, map});
  return AAX_SUCCESS;
}

std::map<int32_t, int32_t> HostComponentDescriptor::Properties() const
{
  std::map<int32_t, int32_t> properties;
  // The maps of all process procedures are merged in order, so a later one wins: maps {5:1} then
  // {5:2} give property 5 the value 2.
  for (const ProcessProcRecord& record : mProcessProcs)
    if (record.mProperties)
      for (const auto& [property, value] : record.mProperties->Values())
        properties[property] = value;
  return properties;
}

std::optional<int32_t> HostComponentDescriptor::Property(int32_t property) const
{
  // The full merge is rebuilt on every lookup.
  const std::map<int32_t, int32_t> properties = Properties();
  const auto found = properties.find(property);
  if (found == properties.end())
    return std::nullopt;
  return found->second;
}

AAX_CProcessProc HostComponentDescriptor::ProcessProc() const
{
  return mProcessProcs.empty() ? nullptr : mProcessProcs.front().mProc;
}

const HostPropertyMap* HostComponentDescriptor::FindMap(const AAX_IPropertyMap* map) const
{
  // Identity is by pointer only.
  for (const auto& own : mPropertyMaps)
    if (own.get() == map)
      return own.get();
  return nullptr;
}

AAX_IComponentDescriptor* HostEffectDescriptor::NewComponentDescriptor()
{
  if (mCollection.OnCall("NewComponentDescriptor") != AAX_SUCCESS)
    return nullptr;
  mCreated.push_back(std::make_unique<HostComponentDescriptor>(mCollection));
  return mCreated.back().get();
}

AAX_Result HostEffectDescriptor::AddComponent(AAX_IComponentDescriptor* component)
{
  if (const AAX_Result refused = mCollection.OnCall("AddComponent"); refused != AAX_SUCCESS)
    return refused;
  // Each component this descriptor made can be added once.
  const auto own = std::find_if(mCreated.begin(), mCreated.end(),
                                [component](const auto& created) { return created.get() == component; });
  // A null component, one this descriptor did not make, and one added before all give
  // AAX_ERROR_NULL_COMPONENT.
  if (!component || own == mCreated.end() ||
      std::find(mComponents.begin(), mComponents.end(), own->get()) != mComponents.end())
    return AAX_ERROR_NULL_COMPONENT;
  mComponents.push_back(own->get());
  return AAX_SUCCESS;
}

AAX_Result HostEffectDescriptor::AddName(const char* name)
{
  if (const AAX_Result refused = mCollection.OnCall("AddName"); refused != AAX_SUCCESS)
    return refused;
  if (!name)
    return AAX_ERROR_NULL_ARGUMENT;
  mNames.emplace_back(name);
  return AAX_SUCCESS;
}

AAX_Result HostEffectDescriptor::AddCategory(uint32_t category)
{
  if (const AAX_Result refused = mCollection.OnCall("AddCategory"); refused != AAX_SUCCESS)
    return refused;
  mCategories.push_back(category);
  return AAX_SUCCESS;
}

AAX_Result HostEffectDescriptor::AddProcPtr(void* proc, AAX_CProcPtrID procId)
{
  // The logged name carries the id, as "AddProcPtr3" for id 3.
  if (const AAX_Result refused = mCollection.OnCall("AddProcPtr" + std::to_string(procId));
      refused != AAX_SUCCESS)
    return refused;
  if (!proc)
    return AAX_ERROR_NULL_ARGUMENT;
  // Repeated ids are all kept; Procedure returns the first one added.
  mProcedures.emplace_back(procId, proc);
  return AAX_SUCCESS;
}

void* HostEffectDescriptor::Procedure(int32_t procId) const
{
  for (const auto& [id, proc] : mProcedures)
    if (id == procId)
      return proc;
  return nullptr;
}

AAX_IEffectDescriptor* HostCollection::NewDescriptor()
{
  if (OnCall("NewDescriptor") != AAX_SUCCESS)
    return nullptr;
  mCreated.push_back(std::make_unique<HostEffectDescriptor>(*this));
  return mCreated.back().get();
}

AAX_Result HostCollection::AddEffect(const char* effectId, AAX_IEffectDescriptor* descriptor)
{
  if (const AAX_Result refused = OnCall("AddEffect"); refused != AAX_SUCCESS)
    return refused;
  if (!effectId)
    return AAX_ERROR_NULL_ARGUMENT;
  const auto own = std::find_if(mCreated.begin(), mCreated.end(),
                                [descriptor](const auto& created) { return created.get() == descriptor; });
  // A null descriptor or one from another collection gives AAX_ERROR_NULL_OBJECT, checked before
  // duplicate ids.
  if (!descriptor || own == mCreated.end())
    return AAX_ERROR_NULL_OBJECT;
  // The first effect with an id keeps it; a later one with the same id is refused.
  for (const EffectRecord& effect : mEffects)
    if (effect.mId == effectId)
      return AAX_ERROR_DUPLICATE_EFFECT_ID;
  mEffects.push_back({effectId, own->get()});
  return AAX_SUCCESS;
}

AAX_Result HostCollection::SetManufacturerName(const char* name)
{
  if (const AAX_Result refused = OnCall("SetManufacturerName"); refused != AAX_SUCCESS)
    return refused;
  if (!name)
    return AAX_ERROR_NULL_ARGUMENT;
  // A later call replaces the earlier name.
  mMaker = name;
  return AAX_SUCCESS;
}

AAX_Result HostCollection::AddPackageName(const char* name)
{
  if (const AAX_Result refused = OnCall("AddPackageName"); refused != AAX_SUCCESS)
    return refused;
  if (!name)
    return AAX_ERROR_NULL_ARGUMENT;
  mPackageNames.emplace_back(name);
  return AAX_SUCCESS;
}

AAX_Result HostCollection::SetPackageVersion(uint32_t version)
{
  if (const AAX_Result refused = OnCall("SetPackageVersion"); refused != AAX_SUCCESS)
    return refused;
  mPackageVersion = version;
  return AAX_SUCCESS;
}

AAX_Result HostCollection::OnCall(const std::string& call)
{
  // Each call is logged and accepted; because OnCall is virtual, a derived host can answer
  // otherwise.
  mCalls.push_back(call);
  return AAX_SUCCESS;
}

} // namespace vornix::host
