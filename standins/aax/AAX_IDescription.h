#pragma once

#include "AAX.h"
#include "ACFUnknown.h"

// The description interfaces: what a module's describe entry fills while the host registers it. The host
// implements them; the objects belong to the collection that created them.

struct AAX_SRenderContext;

/** A component's render procedure: called with the contexts of every instance to render. */
using AAX_CProcessProc = void (*)(AAX_SRenderContext* const instancesBegin[], const void* instancesEnd);

class AAX_IPropertyMap
{
public:
  virtual AAX_Result AddProperty(AAX_EProperty property, AAX_CPropertyValue value) = 0;
  virtual AAX_CBoolean GetProperty(AAX_EProperty property, AAX_CPropertyValue* value) const = 0;

protected:
  virtual ~AAX_IPropertyMap() = default;
};

class AAX_IComponentDescriptor
{
public:
  /** A property map that the component owns. */
  virtual AAX_IPropertyMap* NewPropertyMap() = 0;
  virtual AAX_Result AddNode(AAX_ENodeType type, const char* name, uint32_t channelMask) = 0;
  virtual AAX_Result AddSideChainIn() = 0;
  virtual AAX_Result AddMeters(const AAX_CTypeID* meterIds, uint32_t meterCount) = 0;
  virtual AAX_Result AddAuxOutputStem(int32_t stemFormat, const char* name) = 0;
  /** The component's render procedure with its properties. */
  virtual AAX_Result AddProcessProc(AAX_CProcessProc proc, AAX_IPropertyMap* properties) = 0;

protected:
  virtual ~AAX_IComponentDescriptor() = default;
};

class AAX_IEffectDescriptor
{
public:
  /** A component descriptor that the effect descriptor owns; add it with AddComponent once described. */
  virtual AAX_IComponentDescriptor* NewComponentDescriptor() = 0;
  virtual AAX_Result AddComponent(AAX_IComponentDescriptor* component) = 0;
  virtual AAX_Result AddName(const char* name) = 0;
  virtual AAX_Result AddCategory(uint32_t category) = 0;
  /** A create procedure: id 0 makes the effect parameters, id 1 the editor. */
  virtual AAX_Result AddProcPtr(void* proc, AAX_CProcPtrID procId) = 0;

protected:
  virtual ~AAX_IEffectDescriptor() = default;
};

/** The collection as the describe entry sees it. */
class AAX_ICollection
{
public:
  /** A new effect descriptor that the collection owns, or nullptr. */
  virtual AAX_IEffectDescriptor* NewDescriptor() = 0;
  virtual AAX_Result AddEffect(const char* effectId, AAX_IEffectDescriptor* descriptor) = 0;
  virtual AAX_Result SetManufacturerName(const char* name) = 0;
  virtual AAX_Result AddPackageName(const char* name) = 0;
  virtual AAX_Result SetPackageVersion(uint32_t version) = 0;

protected:
  virtual ~AAX_ICollection() = default;
};

/** The host's collection, reached by the module through IID_IAAXCollectionV1. */
class AAX_IACFCollection : public IACFUnknown
{
public:
  virtual AAX_IEffectDescriptor* NewDescriptor() = 0;
  virtual AAX_Result AddEffect(const char* effectId, AAX_IEffectDescriptor* descriptor) = 0;
  virtual AAX_Result SetManufacturerName(const char* name) = 0;
  virtual AAX_Result AddPackageName(const char* name) = 0;
  virtual AAX_Result SetPackageVersion(uint32_t version) = 0;
};
