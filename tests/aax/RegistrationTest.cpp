// Registration and the module entry points, with a describe entry of the tests' own and the host's objects.
#include <gtest/gtest.h>

#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include "AAX_CEffectParameters.h"
#include "AAX_Exports.h"
#include "AAX_Registration.h"
#include "HostDescription.h"
#include "HostServices.h"

namespace
{

using vornix::host::HostCollection;
using vornix::host::HostServices;
using NoInterfaces = vornix::host::HostObject<IACFUnknown>;

// What the module's DescribeEffect does in the current test.
AAX_Result (*gDescribe)(AAX_ICollection*) = nullptr;
// Counts every call of DescribeEffect, whatever gDescribe is.
int gDescribeCalls = 0;

AAX_Result DescribeThroughTheCollection(AAX_ICollection* collection)
{
  AAX_IEffectDescriptor* descriptor = collection->NewDescriptor();
  EXPECT_NE(descriptor, nullptr);
  collection->AddPackageName("Pkg");
  collection->SetManufacturerName("Maker");
  collection->SetPackageVersion(7);
  // The first add of the id succeeds and is the one the collection keeps.
  EXPECT_EQ(collection->AddEffect("com.example.aax.Test", descriptor), AAX_SUCCESS);
  // The host refuses the same effect twice: the registration's result must be this one.
  return collection->AddEffect("com.example.aax.Test", descriptor);
}

class RegistrationTest : public ::testing::Test
{
protected:
  // Resets the globals so each test starts with a DescribeEffect that succeeds without touching
  // the collection.
  void TearDown() override
  {
    EXPECT_EQ(mCollection.References(), 0) << "registration gives back its reference to the collection";
    gDescribe = nullptr;
    gDescribeCalls = 0;
  }

  HostCollection mCollection;
};

} // namespace

// Defined outside the anonymous namespace so it has external linkage as the module's describe
// entry. With no gDescribe set, it succeeds at once.
AAX_Result DescribeEffect(AAX_ICollection* collection)
{
  ++gDescribeCalls;
  return gDescribe ? gDescribe(collection) : AAX_SUCCESS;
}

namespace
{

TEST_F(RegistrationTest, DescribeWorksOnTheHostsCollectionAndItsResultIsTheRegistrations)
{
  gDescribe = &DescribeThroughTheCollection;
  // Preset to non-null so the check sees a failed registration clear it.
  IACFUnknown* definition = &mCollection;
  // The duplicate refusal from the second AddEffect becomes the registration's result.
  EXPECT_EQ(ACFRegisterPlugin(&mCollection, &definition), AAX_ERROR_DUPLICATE_EFFECT_ID);
  EXPECT_EQ(definition, nullptr);
  EXPECT_EQ(gDescribeCalls, 1);
  // The calls reached the host's collection in the order describe made them.
  EXPECT_EQ(mCollection.Calls(),
            (std::vector<std::string>{"NewDescriptor", "AddPackageName", "SetManufacturerName",
                                      "SetPackageVersion", "AddEffect", "AddEffect"}));
  ASSERT_EQ(mCollection.Effects().size(), 1u);
  EXPECT_EQ(mCollection.Effects().front().mId, "com.example.aax.Test");
  EXPECT_EQ(mCollection.PackageNames(), (std::vector<std::string>{"Pkg"}));
  EXPECT_EQ(mCollection.Maker(), "Maker");
  EXPECT_EQ(mCollection.PackageVersion(), 7u);
}

TEST_F(RegistrationTest, AnExceptionFromDescribeFailsTheRegistration)
{
  // Any exception other than a thrown checked-result code, even a checked-result exception
  // carrying success, ends as AAX_ERROR_UNKNOWN_EXCEPTION.
  const struct
  {
    AAX_Result (*mDescribe)(AAX_ICollection*);
    AAX_Result mExpected;
  } cases[] = {
      {[](AAX_ICollection*) -> AAX_Result
       {
         // Assigning a failure code to the checked result throws, so the registration reports that
         // code even though the function would return success.
         AAX_CheckedResult checked;
         checked = AAX_ERROR_INVALID_CHUNK_ID;
         return AAX_SUCCESS;
       },
       AAX_ERROR_INVALID_CHUNK_ID},
      {[](AAX_ICollection*) -> AAX_Result { throw AAX_CheckedResult::Exception(AAX_SUCCESS); },
       AAX_ERROR_UNKNOWN_EXCEPTION},
      {[](AAX_ICollection*) -> AAX_Result { throw std::bad_alloc(); }, AAX_ERROR_UNKNOWN_EXCEPTION},
      {[](AAX_ICollection*) -> AAX_Result { throw 42; }, AAX_ERROR_UNKNOWN_EXCEPTION},
  };
  // Each case checks that registration turns the throw into its result and still releases the
  // collection.
  for (const auto& c : cases)
  {
    gDescribe = c.mDescribe;
    EXPECT_EQ(ACFRegisterPlugin(&mCollection, nullptr), c.mExpected);
    EXPECT_EQ(mCollection.References(), 0);
  }
}

TEST_F(RegistrationTest, AHostWithoutACollectionIsRefusedBeforeDescribe)
{
  NoInterfaces noCollection;
  // A missing collection or a missing describe function is refused before describe runs, and no
  // reference is left behind.
  EXPECT_EQ(AAXRegisterPlugin(&noCollection, &DescribeEffect), AAX_ERROR_NULL_OBJECT);
  EXPECT_EQ(AAXRegisterPlugin(nullptr, &DescribeEffect), AAX_ERROR_NULL_OBJECT);
  EXPECT_EQ(AAXRegisterPlugin(&mCollection, nullptr), AAX_ERROR_NULL_ARGUMENT);
  EXPECT_EQ(gDescribeCalls, 0);
  EXPECT_EQ(noCollection.References(), 0);
}

TEST(EntryPointTest, AssertionsReachTheHostsServicesOnlyBetweenStartupAndShutdown)
{
  HostServices services;
  // A report made before startup goes nowhere; only the one made between startup and shutdown is
  // kept.
  AAX_ReportAssertion("Before", 1, "startup", 1);
  EXPECT_EQ(ACFStartup(&services), ACF_OK);
  // Startup holds one reference on the services until shutdown gives it back.
  EXPECT_EQ(services.References(), 1);
  AAX_ReportAssertion("IPlugAAX_Describe", 236, "err == AAX_SUCCESS", 1);
  EXPECT_EQ(ACFShutdown(&services), ACF_OK);
  EXPECT_EQ(services.References(), 0);
  AAX_ReportAssertion("After", 2, "shutdown", 1);
  ASSERT_EQ(services.Assertions().size(), 1u);
  EXPECT_EQ(services.Assertions()[0].mUnit, "IPlugAAX_Describe");
  EXPECT_EQ(services.Assertions()[0].mLine, 236);
  EXPECT_EQ(services.Assertions()[0].mText, "err == AAX_SUCCESS");
  EXPECT_EQ(services.Assertions()[0].mFlags, 1);

  // A host that offers no services starts all the same; reports then go nowhere.
  NoInterfaces noServices;
  EXPECT_EQ(ACFStartup(&noServices), ACF_OK);
  AAX_ReportAssertion("Nowhere", 3, "text", 1);
  EXPECT_EQ(ACFShutdown(&noServices), ACF_OK);
  EXPECT_EQ(noServices.References(), 0);
  EXPECT_EQ(services.Assertions().size(), 1u);
}

TEST(EntryPointTest, TheOtherEntryPoints)
{
  uint64_t version = 0;
  // The SDK version is answered through the pointer, and a null pointer is refused.
  EXPECT_EQ(ACFGetSDKVersion(&version), ACF_OK);
  EXPECT_EQ(version, kAAXSDKVersion);
  EXPECT_EQ(ACFGetSDKVersion(nullptr), ACF_E_INVALIDARG);

  NoInterfaces host;
  IACFUnknown* component = &host;
  // Both unimplemented entry points clear their out pointers, which are preset to the host's
  // object so the checks can tell.
  EXPECT_EQ(ACFRegisterComponent(&host, 0, &component), ACF_E_NOTIMPL);
  EXPECT_EQ(component, nullptr);
  void* factory = &host;
  EXPECT_EQ(ACFGetClassFactory(&host, 1, IID_IACFUnknown, &factory), ACF_E_NOTIMPL);
  EXPECT_EQ(factory, nullptr);

  EXPECT_EQ(ACFCanUnloadNow(&host), ACF_OK);
  auto* effect = new AAX_CEffectParameters;
  // Unloading is allowed only while no counted object lives: one effect makes the answer ACF_FALSE
  // until its release.
  EXPECT_EQ(ACFCanUnloadNow(&host), ACF_FALSE);
  effect->Release();
  EXPECT_EQ(ACFCanUnloadNow(&host), ACF_OK);
}

} // namespace
