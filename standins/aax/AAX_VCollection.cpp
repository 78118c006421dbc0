/*
 * Forwards the describe entry's collection calls to the host's collection interface, which is
 * obtained once by QueryInterface and released in the destructor. When the host offered none,
 * NewDescriptor gives nullptr and every other call gives AAX_ERROR_NULL_OBJECT.
 */
#include "AAX_VCollection.h"

AAX_VCollection::AAX_VCollection(IACFUnknown* host)
{
  void* found = nullptr;
  // The reference that QueryInterface hands out belongs to this wrapper until the destructor
  // releases it.
  if (host && host->QueryInterface(IID_IAAXCollectionV1, &found) == ACF_OK)
    mHostCollection = static_cast<AAX_IACFCollection*>(found);
}

AAX_VCollection::~AAX_VCollection()
{
  if (mHostCollection)
    mHostCollection->Release();
}

AAX_IEffectDescriptor* AAX_VCollection::NewDescriptor()
{
  return mHostCollection ? mHostCollection->NewDescriptor() : nullptr;
}

AAX_Result AAX_VCollection::AddEffect(const char* effectId, AAX_IEffectDescriptor* descriptor)
{
  return mHostCollection ? mHostCollection->AddEffect(effectId, descriptor) : AAX_ERROR_NULL_OBJECT;
}

AAX_Result AAX_VCollection::SetManufacturerName(const char* name)
{
  return mHostCollection ? mHostCollection->SetManufacturerName(name) : AAX_ERROR_NULL_OBJECT;
}

AAX_Result AAX_VCollection::AddPackageName(const char* name)
{
  return mHostCollection ? mHostCollection->AddPackageName(name) : AAX_ERROR_NULL_OBJECT;
}

AAX_Result AAX_VCollection::SetPackageVersion(uint32_t version)
{
  return mHostCollection ? mHostCollection->SetPackageVersion(version) : AAX_ERROR_NULL_OBJECT;
}
