// AAX_CEffectParameters: interfaces, initialisation with the host's controller, the parameter list the host
// reads and writes, and the defaults of the calls a plug-in does not override.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>

#include "AAX_CEffectParameters.h"
#include "HostController.h"

namespace
{

using vornix::host::HostController;
using NoInterfaces = vornix::host::HostObject<IACFUnknown>;

/** A host whose controller hands out no automation delegate. */
class ControllerWithoutDelegate : public HostController
{
public:
  // Built at 48000 Hz like the fixture's controller; only the automation delegate is withheld.
  ControllerWithoutDelegate()
    : HostController(48000.0)
  {
  }
  // Answers the delegate's id with no interface and clears the out pointer; every other id goes to
  // the usual controller.
  ACFRESULT QueryInterface(const acfIID& iid, void** ppOut) override
  {
    if (iid == IID_IAAXAutomationDelegateV1)
    {
      *ppOut = nullptr;
      return ACF_E_NOINTERFACE;
    }
    return HostController::QueryInterface(iid, ppOut);
  }
};

// Opens protected members of the base to the tests, and the counters record how often the hooks
// ran.
class TestEffect : public AAX_CEffectParameters
{
public:
  using AAX_CEffectParameters::AutomationDelegate;
  using AAX_CEffectParameters::Controller;
  using AAX_CEffectParameters::IncrementChangeCount;
  using AAX_CEffectParameters::PostCurrentValue;
  using AAX_CEffectParameters::PostReleaseRequest;
  using AAX_CEffectParameters::PostTouchRequest;

  int mInitCalls = 0;
  std::vector<AAX_EUpdateSource> mUpdateSources;

protected:
  // Adds two parameters, which the tests read back as id, name, default normalised value, step
  // count and automatable flag. "1" Drive defaults to 0.25 and is automatable; "2" Switch has two
  // steps and is not automatable. The bypass id names no added parameter.
  AAX_Result EffectInit() override
  {
    ++mInitCalls;
    AddParameter(std::make_unique<AAX_CParameter>("1", "Drive", 0.25, 0, true));
    AddParameter(std::make_unique<AAX_CParameter>("2", "Switch", 0.0, 2, false));
    SetMasterBypassID("Bypass");
    return AAX_SUCCESS;
  }
  // Records the source of each update and then lets the base store the value, so host changes
  // still take effect.
  AAX_Result UpdateParameterNormalizedValue(AAX_CParamID id, double value, AAX_EUpdateSource source) override
  {
    mUpdateSources.push_back(source);
    return AAX_CEffectParameters::UpdateParameterNormalizedValue(id, value, source);
  }
};

class EffectParametersTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    mEffect = new TestEffect;
    // An ASSERT in SetUp stops the test before its body runs if the instance could not start.
    ASSERT_EQ(mEffect->Initialize(&mController), AAX_SUCCESS);
  }
  void TearDown() override
  {
    // Drops the only reference, the one from new, which deletes the instance; the checks then show
    // it gave back the controller and the delegate.
    mEffect->Release();
    EXPECT_EQ(mController.References(), 0) << "the instance keeps no reference to the host's objects";
    EXPECT_EQ(mController.Delegate().References(), 0);
  }

  HostController mController{48000.0};
  TestEffect* mEffect = nullptr;
};

// Each interface version answers with the pointer of its own base, as the cast to that base gives
// it.
TEST(EffectParametersInterfaceTest, QueryInterfaceAnswersEveryVersionWithAReference)
{
  auto* effect = new TestEffect;
  const struct
  {
    acfIID mIid;
    void* mExpected;
  } cases[] = {
      {IID_IACFUnknown, static_cast<IACFUnknown*>(static_cast<AAX_IACFEffectParameters*>(effect))},
      {IID_IAAXEffectParametersV1, static_cast<AAX_IACFEffectParameters*>(effect)},
      {IID_IAAXEffectParametersV2, static_cast<AAX_IACFEffectParameters_V2*>(effect)},
      {IID_IAAXEffectParametersV3, static_cast<AAX_IACFEffectParameters_V3*>(effect)},
      {IID_IAAXEffectParametersV4, static_cast<AAX_IACFEffectParameters_V4*>(effect)},
  };
  // Starts at 1 for the reference new hands out, and each successful QueryInterface adds one. In
  // the first round QueryInterface takes the count from 1 to 2, so AddRef returns 3, which is
  // references + 1, and Release takes it back.
  acfUInt32 references = 1;
  for (const auto& c : cases)
  {
    void* found = nullptr;
    EXPECT_EQ(effect->QueryInterface(c.mIid, &found), ACF_OK);
    EXPECT_EQ(found, c.mExpected);
    ++references;
    EXPECT_EQ(effect->AddRef(), references + 1) << "QueryInterface took a reference";
    effect->Release();
  }
  // Preset to a non-null value so the check sees a refused query clear it.
  void* found = effect;
  EXPECT_EQ(effect->QueryInterface(IID_IAAXControllerV1, &found), ACF_E_NOINTERFACE);
  EXPECT_EQ(found, nullptr);
  EXPECT_EQ(effect->QueryInterface(IID_IACFUnknown, nullptr), ACF_E_INVALIDARG);
  // Releasing every reference counted above deletes the instance, leaving no live counted object.
  for (acfUInt32 i = 0; i < references; ++i)
    effect->Release();
  EXPECT_EQ(CACFUnknown::GetActiveObjectCount(), 0);
}

TEST(EffectParametersInterfaceTest, InitializeNeedsAController)
{
  NoInterfaces nothing;
  ControllerWithoutDelegate controllerWithoutDelegate;
  auto* effect = new TestEffect;
  EXPECT_EQ(effect->Initialize(nullptr), AAX_ERROR_NULL_ARGUMENT);
  // An object lacking the controller interface is refused like a null one, and neither reaches
  // EffectInit.
  EXPECT_EQ(effect->Initialize(&nothing), AAX_ERROR_NULL_OBJECT);
  EXPECT_EQ(effect->mInitCalls, 0);
  EXPECT_EQ(effect->Initialize(&controllerWithoutDelegate), AAX_SUCCESS);
  EXPECT_EQ(effect->mInitCalls, 1);
  EXPECT_EQ(effect->AutomationDelegate(), nullptr);
  effect->PostCurrentValue("1", 0.5); // no delegate: goes nowhere
  // The refused second call neither reruns EffectInit nor takes another reference on the
  // controller.
  EXPECT_NE(effect->Initialize(&controllerWithoutDelegate), AAX_SUCCESS) << "a second start is refused";
  EXPECT_EQ(effect->mInitCalls, 1);
  EXPECT_EQ(controllerWithoutDelegate.References(), 1);
  effect->Release();
  EXPECT_EQ(controllerWithoutDelegate.References(), 0);
}

TEST_F(EffectParametersTest, InitializeTakesTheControllerAndDelegateAndAnnouncesParameters)
{
  EXPECT_EQ(mEffect->mInitCalls, 1);
  EXPECT_EQ(mEffect->Controller(), &mController);
  EXPECT_EQ(mEffect->AutomationDelegate(), &mController.Delegate());
  EXPECT_EQ(mController.References(), 1);
  EXPECT_EQ(mController.Delegate().References(), 1);
  // Only the two added parameters are registered, in the order they were added; the bypass id is
  // not. Registration leaves the event list empty.
  EXPECT_EQ(mController.Delegate().Registered(), (std::vector<std::string>{"1", "2"}));
  EXPECT_TRUE(mController.Delegate().TakeEvents().empty());

  mEffect->PostTouchRequest("1");
  mEffect->PostCurrentValue("1", 0.5);
  mEffect->PostReleaseRequest("1");
  EXPECT_EQ(mController.Delegate().TakeEvents(),
            (std::vector<std::string>{"touch 1", "value 1", "release 1"}));
  // HostValue shows the posted 0.5 as the host's value for "1".
  EXPECT_EQ(mController.Delegate().HostValue("1"), 0.5);

  // Uninitialize gives back both references without waiting for the instance to be deleted.
  EXPECT_EQ(mEffect->Uninitialize(), AAX_SUCCESS);
  EXPECT_EQ(mController.References(), 0);
  EXPECT_EQ(mController.Delegate().References(), 0);
  EXPECT_EQ(mEffect->Controller(), nullptr);
}

TEST_F(EffectParametersTest, TheHostReadsTheParameterList)
{
  int32_t count = 0;
  EXPECT_EQ(mEffect->GetNumberOfParameters(&count), AAX_SUCCESS);
  EXPECT_EQ(count, 2);
  char text[16];
  // Indices follow the order of AddParameter, so index 1 is the second parameter, "2".
  EXPECT_EQ(mEffect->GetParameterIDFromIndex(1, text, sizeof(text)), AAX_SUCCESS);
  EXPECT_STREQ(text, "2");
  EXPECT_EQ(mEffect->GetParameterName("2", text, sizeof(text)), AAX_SUCCESS);
  EXPECT_STREQ(text, "Switch");
  EXPECT_EQ(mEffect->GetMasterBypassParameter(text, sizeof(text)), AAX_SUCCESS);
  EXPECT_STREQ(text, "Bypass");
  // Preset to 9 so the check proves the call wrote the flag.
  AAX_CBoolean automatable = 9;
  EXPECT_EQ(mEffect->GetParameterIsAutomatable("2", &automatable), AAX_SUCCESS);
  EXPECT_EQ(automatable, 0);
  int32_t steps = 0;
  EXPECT_EQ(mEffect->GetParameterNumberOfSteps("2", &steps), AAX_SUCCESS);
  EXPECT_EQ(steps, 2);
  double value = 0;
  EXPECT_EQ(mEffect->GetParameterDefaultNormalizedValue("1", &value), AAX_SUCCESS);
  EXPECT_EQ(value, 0.25);

  // Texts are cut to the buffer, the terminating NUL included.
  std::memset(text, 'x', sizeof(text));
  // With a 3-byte buffer, "Drive" becomes "Dr" plus its NUL in bytes 0 to 2. Byte 3 keeps the 'x'
  // from memset, so nothing is written past the size given.
  EXPECT_EQ(mEffect->GetParameterName("1", text, 3), AAX_SUCCESS);
  EXPECT_STREQ(text, "Dr");
  EXPECT_EQ(text[3], 'x');
  EXPECT_EQ(mEffect->GetParameterName("1", text, 1), AAX_SUCCESS);
  EXPECT_STREQ(text, "");
  // A size of 0 leaves no room even for the NUL and is refused.
  EXPECT_EQ(mEffect->GetParameterName("1", text, 0), AAX_ERROR_ARGUMENT_OUT_OF_RANGE);
}

TEST_F(EffectParametersTest, BadIdsIndicesAndNullPointersAreRefused)
{
  char text[16];
  double value = 0;
  int32_t number = 0;
  AAX_CBoolean flag = 0;
  // Each case pairs the expected result with a call, and the lambdas capture the locals by
  // reference.
  const std::pair<AAX_Result, std::function<AAX_Result()>> cases[] = {
      {AAX_ERROR_INVALID_PARAMETER_ID, [&] { return mEffect->GetParameterName("9", text, 16); }},
      {AAX_ERROR_INVALID_PARAMETER_ID, [&] { return mEffect->GetParameterName(nullptr, text, 16); }},
      {AAX_ERROR_INVALID_PARAMETER_ID, [&] { return mEffect->GetParameterIsAutomatable("", &flag); }},
      {AAX_ERROR_INVALID_PARAMETER_ID, [&] { return mEffect->GetParameterNumberOfSteps("12", &number); }},
      {AAX_ERROR_INVALID_PARAMETER_ID, [&] { return mEffect->GetParameterValueString("9", text, 16); }},
      {AAX_ERROR_INVALID_PARAMETER_ID,
       [&] { return mEffect->GetParameterValueFromString("9", &value, "1"); }},
      {AAX_ERROR_INVALID_PARAMETER_ID, [&] { return mEffect->GetParameterNormalizedValue("9", &value); }},
      {AAX_ERROR_INVALID_PARAMETER_ID,
       [&] { return mEffect->GetParameterDefaultNormalizedValue("9", &value); }},
      {AAX_ERROR_INVALID_PARAMETER_ID, [&] { return mEffect->SetParameterNormalizedValue("9", 0.5); }},
      {AAX_ERROR_INVALID_PARAMETER_ID, [&] { return mEffect->GetParameterLabel("9", text, 16); }},
      {AAX_ERROR_INVALID_PARAMETER_ID, [&] { return mEffect->GetParameterPlainValue("9", &value); }},
      {AAX_ERROR_INVALID_PARAMETER_INDEX, [&] { return mEffect->GetParameterIDFromIndex(2, text, 16); }},
      {AAX_ERROR_INVALID_PARAMETER_INDEX, [&] { return mEffect->GetParameterIDFromIndex(-1, text, 16); }},
      {AAX_ERROR_NULL_ARGUMENT, [&] { return mEffect->GetNumberOfParameters(nullptr); }},
      {AAX_ERROR_NULL_ARGUMENT, [&] { return mEffect->GetMasterBypassParameter(nullptr, 16); }},
      {AAX_ERROR_NULL_ARGUMENT, [&] { return mEffect->GetParameterName("1", nullptr, 16); }},
      {AAX_ERROR_NULL_ARGUMENT, [&] { return mEffect->GetParameterIsAutomatable("1", nullptr); }},
      {AAX_ERROR_NULL_ARGUMENT, [&] { return mEffect->GetParameterNumberOfSteps("1", nullptr); }},
      {AAX_ERROR_NULL_ARGUMENT, [&] { return mEffect->GetParameterValueFromString("1", nullptr, "1"); }},
      {AAX_ERROR_NULL_ARGUMENT, [&] { return mEffect->GetParameterValueFromString("1", &value, nullptr); }},
      {AAX_ERROR_NULL_ARGUMENT, [&] { return mEffect->GetParameterNormalizedValue("1", nullptr); }},
      {AAX_ERROR_NULL_ARGUMENT, [&] { return mEffect->GetParameterPlainValue("1", nullptr); }},
      {AAX_ERROR_NULL_ARGUMENT, [&] { return mEffect->GetNumberOfChanges(nullptr); }},
      {AAX_ERROR_INVALID_STRING_CONVERSION,
       [&] { return mEffect->GetParameterValueFromString("1", &value, "x"); }},
      {AAX_ERROR_INVALID_STRING_CONVERSION,
       [&] { return mEffect->GetParameterValueFromString("1", &value, ""); }},
      {AAX_ERROR_INVALID_STRING_CONVERSION,
       [&] { return mEffect->GetParameterValueFromString("1", &value, "nan"); }},
      {AAX_ERROR_ARGUMENT_OUT_OF_RANGE,
       [&] { return mEffect->SetParameterNormalizedValue("1", std::numeric_limits<double>::quiet_NaN()); }},
  };
  // The index in the message ties a failure to its case.
  for (size_t i = 0; i < std::size(cases); ++i)
    EXPECT_EQ(cases[i].second(), cases[i].first) << "case " << i;
  // Every refusal happens before UpdateParameterNormalizedValue, so the stored value of "1" keeps
  // its default 0.25.
  EXPECT_TRUE(mEffect->mUpdateSources.empty()) << "a refused change reaches no update";
  EXPECT_EQ(mEffect->GetParameterNormalizedValue("1", &value), AAX_SUCCESS);
  EXPECT_EQ(value, 0.25);
}

TEST_F(EffectParametersTest, AHostChangeIsAnUpdateFromTheParameterSource)
{
  double value = 0;
  // Values outside 0 to 1 are clamped: 1.5 is stored as 1.0 and -0.25 as 0.0.
  const std::pair<double, double> cases[] = {{0.75, 0.75}, {1.5, 1.0}, {-0.25, 0.0}};
  for (const auto& [given, stored] : cases)
  {
    EXPECT_EQ(mEffect->SetParameterNormalizedValue("1", given), AAX_SUCCESS);
    EXPECT_EQ(mEffect->GetParameterNormalizedValue("1", &value), AAX_SUCCESS);
    EXPECT_EQ(value, stored) << given;
  }
  // Each of the three host changes reaches the update hook with the parameter source.
  EXPECT_EQ(mEffect->mUpdateSources, std::vector<AAX_EUpdateSource>(3, AAX_eUpdateSource_Parameter));

  // Without a scale of its own, a parameter's plain value and text are its normalised value.
  EXPECT_EQ(mEffect->GetParameterValueFromString("1", &value, "0.125"), AAX_SUCCESS);
  EXPECT_EQ(value, 0.125);
  // Converting text did not change the parameter. The plain value is still the 0.0 stored by the
  // last clamped change, not 0.125.
  EXPECT_EQ(mEffect->GetParameterPlainValue("1", &value), AAX_SUCCESS);
  EXPECT_EQ(value, 0.0);
}

TEST_F(EffectParametersTest, WithoutChunksOfItsOwnTheInstanceAnswersNoChunks)
{
  // Each output starts at a non-zero value so the checks prove the defaults reset it to zero.
  int32_t count = 5;
  EXPECT_EQ(mEffect->GetNumberOfChunks(&count), AAX_SUCCESS);
  EXPECT_EQ(count, 0);
  AAX_CTypeID id = 99;
  // With no chunks, every index and id is unknown; "VRX1" is just an id that no chunk has.
  EXPECT_EQ(mEffect->GetChunkIDFromIndex(0, &id), AAX_ERROR_INVALID_CHUNK_INDEX);
  EXPECT_EQ(id, 0u);
  uint32_t size = 99;
  EXPECT_EQ(mEffect->GetChunkSize(AAX_FourCC("VRX1"), &size), AAX_ERROR_INVALID_CHUNK_ID);
  EXPECT_EQ(size, 0u);
  AAX_SPlugInChunk chunk{};
  EXPECT_EQ(mEffect->GetChunk(AAX_FourCC("VRX1"), &chunk), AAX_ERROR_INVALID_CHUNK_ID);
  EXPECT_EQ(mEffect->SetChunk(AAX_FourCC("VRX1"), &chunk), AAX_ERROR_INVALID_CHUNK_ID);
  AAX_CBoolean equal = 1;
  // The comparison also refuses the chunk and reports it as not equal.
  EXPECT_EQ(mEffect->CompareActiveChunk(&chunk, &equal), AAX_ERROR_INVALID_CHUNK_ID);
  EXPECT_EQ(equal, 0);
}

TEST_F(EffectParametersTest, ChangeCountAndFieldData)
{
  int32_t changes = -1;
  // Two increments from zero give a change count of 2.
  mEffect->IncrementChangeCount();
  mEffect->IncrementChangeCount();
  EXPECT_EQ(mEffect->GetNumberOfChanges(&changes), AAX_SUCCESS);
  EXPECT_EQ(changes, 2);

  void* block = &changes;
  // The base clears the caller's block pointer, and a null pointer to the block is refused
  // instead.
  EXPECT_EQ(mEffect->ResetFieldData(kAAX_FieldIndex_PrivateData, &block, sizeof(block)), AAX_SUCCESS);
  EXPECT_EQ(block, nullptr) << "the base has no data of its own for the field";
  EXPECT_EQ(mEffect->ResetFieldData(kAAX_FieldIndex_PrivateData, nullptr, sizeof(block)),
            AAX_ERROR_NULL_ARGUMENT);
}

} // namespace
