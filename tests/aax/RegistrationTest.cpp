// Registration and the module entry points, with a describe entry of the tests' own and a fake host.
#include <gtest/gtest.h>

#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include "AAX_CEffectParameters.h"
#include "AAX_Exports.h"
#include "AAX_Registration.h"
#include "FakeHost.h"

namespace
{

using aax_testing::FakeHostObject;
using aax_testing::FakeNothing;

class FakeCollection : public FakeHostObject<AAX_IACFCollection>
{
public:
  FakeCollection()
    : FakeHostObject(IID_IAAXCollectionV1)
  {
  }
  AAX_IEffectDescriptor* NewDescriptor() override
  {
    mCalls.push_back("descriptor");
    return nullptr;
  }
  AAX_Result AddEffect(const char* effectId, AAX_IEffectDescriptor*) override
  {
    mCalls.push_back("effect " + std::string(effectId));
    return AAX_ERROR_DUPLICATE_EFFECT_ID;
  }
  AAX_Result SetManufacturerName(const char* name) override
  {
    mCalls.push_back("maker " + std::string(name));
    return AAX_SUCCESS;
  }
  AAX_Result AddPackageName(const char* name) override
  {
    mCalls.push_back("package " + std::string(name));
    return AAX_SUCCESS;
  }
  AAX_Result SetPackageVersion(uint32_t version) override
  {
    mCalls.push_back("version " + std::to_string(version));
    return AAX_SUCCESS;
  }

  std::vector<std::string> mCalls;
};

class FakeHostServices : public FakeHostObject<AAX_IACFHostServices>
{
public:
  FakeHostServices()
    : FakeHostObject(IID_IAAXHostServicesV1)
  {
  }
  AAX_Result HandleAssertFailure(const char* unit, int32_t line, const char* text, int32_t flags) override
  {
    mReports.push_back(std::string(unit) + ":" + std::to_string(line) + ":" + text + ":" +
                       std::to_string(flags));
    return AAX_SUCCESS;
  }
  AAX_Result Trace(int32_t, const char*) override { return AAX_SUCCESS; }

  std::vector<std::string> mReports;
};

// What the module's DescribeEffect does in the current test.
AAX_Result (*gDescribe)(AAX_ICollection*) = nullptr;
int gDescribeCalls = 0;

AAX_Result DescribeThroughTheCollection(AAX_ICollection* collection)
{
  EXPECT_EQ(collection->NewDescriptor(), nullptr);
  collection->AddPackageName("Pkg");
  collection->SetManufacturerName("Maker");
  collection->SetPackageVersion(7);
  return collection->AddEffect("com.example.aax.Test", nullptr);
}

class RegistrationTest : public ::testing::Test
{
protected:
  void TearDown() override
  {
    EXPECT_EQ(mCollection.mRefs, 0) << "registration gives back its reference to the collection";
    gDescribe = nullptr;
    gDescribeCalls = 0;
  }

  FakeCollection mCollection;
};

} // namespace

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
  IACFUnknown* definition = &mCollection;
  EXPECT_EQ(ACFRegisterPlugin(&mCollection, &definition), AAX_ERROR_DUPLICATE_EFFECT_ID);
  EXPECT_EQ(definition, nullptr);
  EXPECT_EQ(gDescribeCalls, 1);
  EXPECT_EQ(mCollection.mCalls, (std::vector<std::string>{"descriptor", "package Pkg", "maker Maker",
                                                          "version 7", "effect com.example.aax.Test"}));
}

TEST_F(RegistrationTest, AnExceptionFromDescribeFailsTheRegistration)
{
  const struct
  {
    AAX_Result (*mDescribe)(AAX_ICollection*);
    AAX_Result mExpected;
  } cases[] = {
      {[](AAX_ICollection*) -> AAX_Result
       {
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
  for (const auto& c : cases)
  {
    gDescribe = c.mDescribe;
    EXPECT_EQ(ACFRegisterPlugin(&mCollection, nullptr), c.mExpected);
    EXPECT_EQ(mCollection.mRefs, 0);
  }
}

TEST_F(RegistrationTest, AHostWithoutACollectionIsRefusedBeforeDescribe)
{
  FakeNothing noCollection;
  EXPECT_EQ(AAXRegisterPlugin(&noCollection, &DescribeEffect), AAX_ERROR_NULL_OBJECT);
  EXPECT_EQ(AAXRegisterPlugin(nullptr, &DescribeEffect), AAX_ERROR_NULL_OBJECT);
  EXPECT_EQ(AAXRegisterPlugin(&mCollection, nullptr), AAX_ERROR_NULL_ARGUMENT);
  EXPECT_EQ(gDescribeCalls, 0);
  EXPECT_EQ(noCollection.mRefs, 0);
}

TEST(EntryPointTest, AssertionsReachTheHostsServicesOnlyBetweenStartupAndShutdown)
{
  FakeHostServices services;
  AAX_ReportAssertion("Before", 1, "startup", 1);
  EXPECT_EQ(ACFStartup(&services), ACF_OK);
  EXPECT_EQ(services.mRefs, 1);
  AAX_ReportAssertion("IPlugAAX_Describe", 236, "err == AAX_SUCCESS", 1);
  EXPECT_EQ(ACFShutdown(&services), ACF_OK);
  EXPECT_EQ(services.mRefs, 0);
  AAX_ReportAssertion("After", 2, "shutdown", 1);
  EXPECT_EQ(services.mReports, (std::vector<std::string>{"IPlugAAX_Describe:236:err == AAX_SUCCESS:1"}));

  // A host that offers no services starts all the same; reports then go nowhere.
  FakeNothing noServices;
  EXPECT_EQ(ACFStartup(&noServices), ACF_OK);
  AAX_ReportAssertion("Nowhere", 3, "text", 1);
  EXPECT_EQ(ACFShutdown(&noServices), ACF_OK);
  EXPECT_EQ(noServices.mRefs, 0);
  EXPECT_EQ(services.mReports.size(), 1u);
}

TEST(EntryPointTest, TheOtherEntryPoints)
{
  uint64_t version = 0;
  EXPECT_EQ(ACFGetSDKVersion(&version), ACF_OK);
  EXPECT_EQ(version, kAAXSDKVersion);
  EXPECT_EQ(ACFGetSDKVersion(nullptr), ACF_E_INVALIDARG);

  FakeNothing host;
  IACFUnknown* component = &host;
  EXPECT_EQ(ACFRegisterComponent(&host, 0, &component), ACF_E_NOTIMPL);
  EXPECT_EQ(component, nullptr);
  void* factory = &host;
  EXPECT_EQ(ACFGetClassFactory(&host, 1, IID_IACFUnknown, &factory), ACF_E_NOTIMPL);
  EXPECT_EQ(factory, nullptr);

  EXPECT_EQ(ACFCanUnloadNow(&host), ACF_OK);
  auto* effect = new AAX_CEffectParameters;
  EXPECT_EQ(ACFCanUnloadNow(&host), ACF_FALSE);
  effect->Release();
  EXPECT_EQ(ACFCanUnloadNow(&host), ACF_OK);
}

} // namespace
