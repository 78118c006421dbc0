#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "AAX_IDescription.h"
#include "HostObject.h"

// The host's side of the description interfaces: everything the module's describe entry says is recorded
// here, to be printed and to find the components and procedures that instances are made with. Every call
// passes through the collection's OnCall first, where a test's misbehaving host can refuse it.
namespace vornix::host
{

class HostCollection;

class HostPropertyMap : public AAX_IPropertyMap
{
public:
  explicit HostPropertyMap(HostCollection& collection)
    : mCollection(collection)
  {
  }
  AAX_Result AddProperty(AAX_EProperty property, AAX_CPropertyValue value) override;
  AAX_CBoolean GetProperty(AAX_EProperty property, AAX_CPropertyValue* value) const override;

  const std::map<int32_t, int32_t>& Values() const { return mValues; }

private:
  HostCollection& mCollection;
  std::map<int32_t, int32_t> mValues;
};

struct NodeRecord
{
  int32_t mType = 0;
  std::string mName;
  uint32_t mChannelMask = 0;
};

struct AuxOutputStemRecord
{
  int32_t mStemFormat = 0;
  std::string mName;
};

class HostComponentDescriptor : public AAX_IComponentDescriptor
{
public:
  explicit HostComponentDescriptor(HostCollection& collection)
    : mCollection(collection)
  {
  }
  AAX_IPropertyMap* NewPropertyMap() override;
  AAX_Result AddNode(AAX_ENodeType type, const char* name, uint32_t channelMask) override;
  AAX_Result AddSideChainIn() override;
  AAX_Result AddMeters(const AAX_CTypeID* meterIds, uint32_t meterCount) override;
  AAX_Result AddAuxOutputStem(int32_t stemFormat, const char* name) override;
  AAX_Result AddProcessProc(AAX_CProcessProc proc, AAX_IPropertyMap* properties) override;

  /** The properties of the component: those of the maps its process procedures were registered with. */
  std::map<int32_t, int32_t> Properties() const;
  std::optional<int32_t> Property(int32_t property) const;
  /** The first process procedure registered, or nullptr. */
  AAX_CProcessProc ProcessProc() const;

  const std::vector<NodeRecord>& Nodes() const { return mNodes; }
  int32_t SideChainInputs() const { return mSideChainInputs; }
  const std::vector<AAX_CTypeID>& Meters() const { return mMeters; }
  const std::vector<AuxOutputStemRecord>& AuxOutputStems() const { return mAuxOutputStems; }
  size_t NumProcessProcs() const { return mProcessProcs.size(); }

private:
  struct ProcessProcRecord
  {
    AAX_CProcessProc mProc;
    const HostPropertyMap* mProperties;
  };
  const HostPropertyMap* FindMap(const AAX_IPropertyMap* map) const;

  HostCollection& mCollection;
  std::vector<std::unique_ptr<HostPropertyMap>> mPropertyMaps;
  std::vector<NodeRecord> mNodes;
  int32_t mSideChainInputs = 0;
  std::vector<AAX_CTypeID> mMeters;
  std::vector<AuxOutputStemRecord> mAuxOutputStems;
  std::vector<ProcessProcRecord> mProcessProcs;
};

class HostEffectDescriptor : public AAX_IEffectDescriptor
{
public:
  explicit HostEffectDescriptor(HostCollection& collection)
    : mCollection(collection)
  {
  }
  AAX_IComponentDescriptor* NewComponentDescriptor() override;
  AAX_Result AddComponent(AAX_IComponentDescriptor* component) override;
  AAX_Result AddName(const char* name) override;
  AAX_Result AddCategory(uint32_t category) override;
  AAX_Result AddProcPtr(void* proc, AAX_CProcPtrID procId) override;

  /** The components added, in the order they were added. */
  const std::vector<const HostComponentDescriptor*>& Components() const { return mComponents; }
  const std::vector<std::string>& Names() const { return mNames; }
  const std::vector<uint32_t>& Categories() const { return mCategories; }
  /** The create procedures by id, in the order they were added. */
  const std::vector<std::pair<int32_t, void*>>& Procedures() const { return mProcedures; }
  void* Procedure(int32_t procId) const;

private:
  HostCollection& mCollection;
  std::vector<std::unique_ptr<HostComponentDescriptor>> mCreated;
  std::vector<const HostComponentDescriptor*> mComponents;
  std::vector<std::string> mNames;
  std::vector<uint32_t> mCategories;
  std::vector<std::pair<int32_t, void*>> mProcedures;
};

struct EffectRecord
{
  std::string mId;
  const HostEffectDescriptor* mDescriptor = nullptr;
};

/** The collection handed to the module's registration entry (IID_IAAXCollectionV1). */
class HostCollection : public HostObject<AAX_IACFCollection>
{
public:
  HostCollection()
    : HostObject(IID_IAAXCollectionV1)
  {
  }

  AAX_IEffectDescriptor* NewDescriptor() override;
  AAX_Result AddEffect(const char* effectId, AAX_IEffectDescriptor* descriptor) override;
  AAX_Result SetManufacturerName(const char* name) override;
  AAX_Result AddPackageName(const char* name) override;
  AAX_Result SetPackageVersion(uint32_t version) override;

  const std::vector<EffectRecord>& Effects() const { return mEffects; }
  const std::vector<std::string>& PackageNames() const { return mPackageNames; }
  const std::optional<std::string>& Maker() const { return mMaker; }
  const std::optional<uint32_t>& PackageVersion() const { return mPackageVersion; }

  /** Every description call is passed here first with its name (NewDescriptor, AddName, AddProcPtr0, ...;
   *  procedures by their id) and logged. An answer other than AAX_SUCCESS is returned in place of doing the
   *  call (a New... call then gives nullptr); this host answers AAX_SUCCESS. */
  virtual AAX_Result OnCall(const std::string& call);
  /** The calls in the order they came. */
  const std::vector<std::string>& Calls() const { return mCalls; }

private:
  std::vector<std::string> mCalls;
  std::vector<std::unique_ptr<HostEffectDescriptor>> mCreated;
  std::vector<EffectRecord> mEffects;
  std::vector<std::string> mPackageNames;
  std::optional<std::string> mMaker;
  std::optional<uint32_t> mPackageVersion;
};

} // namespace vornix::host
