#pragma once

#include "AAX_IDescription.h"

/** The module-side collection: wraps the host's collection for the describe entry. */
class AAX_VCollection : public AAX_ICollection
{
public:
  /** Wraps the host's collection; IsValid() tells whether the host offered one of a known version. */
  explicit AAX_VCollection(IACFUnknown* host);
  ~AAX_VCollection() override;
  AAX_VCollection(const AAX_VCollection&) = delete;
  AAX_VCollection& operator=(const AAX_VCollection&) = delete;

  bool IsValid() const { return mHostCollection != nullptr; }

  AAX_IEffectDescriptor* NewDescriptor() override;
  AAX_Result AddEffect(const char* effectId, AAX_IEffectDescriptor* descriptor) override;
  AAX_Result SetManufacturerName(const char* name) override;
  AAX_Result AddPackageName(const char* name) override;
  AAX_Result SetPackageVersion(uint32_t version) override;

private:
  AAX_IACFCollection* mHostCollection = nullptr;
};
