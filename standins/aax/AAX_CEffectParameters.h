#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "AAX_IEffectParameters.h"
#include "AAX_IHost.h"

/** One parameter as the host sees it: id, name, normalised value and default, steps (0: continuous). */
class AAX_CParameter
{
public:
  AAX_CParameter(const char* id, const char* name, double defaultNormalized, int32_t numSteps,
                 bool automatable);

  const std::string& Identifier() const { return mId; }
  const std::string& Name() const { return mName; }
  double GetNormalizedValue() const { return mValue.load(std::memory_order_relaxed); }
  void SetNormalizedValue(double value) { mValue.store(value, std::memory_order_relaxed); }
  double GetDefaultNormalizedValue() const { return mDefault; }
  int32_t GetNumberOfSteps() const { return mNumSteps; }
  bool Automatable() const { return mAutomatable; }

private:
  std::string mId;
  std::string mName;
  std::atomic<double> mValue;
  double mDefault;
  int32_t mNumSteps;
  bool mAutomatable;
};

/** The effect-parameters base of an instance: the parameter list the host sees, the host's controller and
 *  automation delegate, and the change count. */
class AAX_CEffectParameters : public AAX_IEffectParameters
{
public:
  AAX_CEffectParameters();
  ~AAX_CEffectParameters() override;

  ACFRESULT QueryInterface(const acfIID& iid, void** ppOut) override;

  AAX_Result Initialize(IACFUnknown* controller) override;
  AAX_Result Uninitialize() override;

  AAX_Result GetNumberOfParameters(int32_t* count) const override;
  AAX_Result GetMasterBypassParameter(char* id, int32_t maxLength) const override;
  AAX_Result GetParameterIDFromIndex(int32_t index, char* id, int32_t maxLength) const override;
  AAX_Result GetParameterName(AAX_CParamID id, char* name, int32_t maxLength) const override;
  AAX_Result GetParameterIsAutomatable(AAX_CParamID id, AAX_CBoolean* automatable) const override;
  AAX_Result GetParameterNumberOfSteps(AAX_CParamID id, int32_t* steps) const override;
  AAX_Result GetParameterValueString(AAX_CParamID id, char* text, int32_t maxLength) const override;
  AAX_Result GetParameterValueFromString(AAX_CParamID id, double* normalizedValue,
                                         const char* text) const override;
  AAX_Result GetParameterNormalizedValue(AAX_CParamID id, double* value) const override;
  AAX_Result GetParameterDefaultNormalizedValue(AAX_CParamID id, double* value) const override;
  AAX_Result SetParameterNormalizedValue(AAX_CParamID id, double value) override;
  AAX_Result GetParameterLabel(AAX_CParamID id, char* label, int32_t maxLength) const override;
  AAX_Result GetParameterPlainValue(AAX_CParamID id, double* value) const override;

  AAX_Result GetNumberOfChunks(int32_t* count) const override;
  AAX_Result GetChunkIDFromIndex(int32_t index, AAX_CTypeID* chunkId) const override;
  AAX_Result GetChunkSize(AAX_CTypeID chunkId, uint32_t* size) const override;
  AAX_Result GetChunk(AAX_CTypeID chunkId, AAX_SPlugInChunk* chunk) const override;
  AAX_Result SetChunk(AAX_CTypeID chunkId, const AAX_SPlugInChunk* chunk) override;
  AAX_Result CompareActiveChunk(const AAX_SPlugInChunk* chunk, AAX_CBoolean* isEqual) const override;
  AAX_Result GetNumberOfChanges(int32_t* changes) const override;

  AAX_Result ResetFieldData(AAX_CFieldIndex field, void* data, uint32_t size) const override;
  AAX_Result NotificationReceived(AAX_CTypeID type, const void* data, uint32_t size) override;
  AAX_Result TimerWakeup() override;

protected:
  /** Called at the end of Initialize, once the controller is known: announce parameters here. */
  virtual AAX_Result EffectInit() { return AAX_SUCCESS; }
  /** A host change of a parameter's normalised value; the default stores it. */
  virtual AAX_Result UpdateParameterNormalizedValue(AAX_CParamID id, double value, AAX_EUpdateSource source);

  /** Announces a parameter to the host: added to the list and registered with the automation delegate. */
  void AddParameter(std::unique_ptr<AAX_CParameter> parameter);
  AAX_CParameter* FindParameter(AAX_CParamID id) const;
  int32_t FindParameterIndex(AAX_CParamID id) const;
  void SetMasterBypassID(const char* id) { mMasterBypassId = id; }

  /** Tells the host's copy of a parameter of a value changed on this side. */
  void PostCurrentValue(AAX_CParamID id, double normalizedValue);
  void PostTouchRequest(AAX_CParamID id);
  void PostReleaseRequest(AAX_CParamID id);
  void IncrementChangeCount() { mNumPlugInChanges.fetch_add(1, std::memory_order_relaxed); }

  AAX_IACFController* Controller() const { return mController; }
  AAX_IACFAutomationDelegate* AutomationDelegate() const { return mAutomationDelegate; }

  /** Answers a text call: copies text into the host's buffer of maxLength bytes, truncating so that the
   *  terminating NUL always fits. */
  static AAX_Result CopyText(const char* text, char* out, int32_t maxLength);
  /** Reads a whole decimal number of the host's text; false for anything else, a value out of range (beyond
   *  the largest double, or so near 0 that it rounds to 0) or not finite. */
  static bool ParseNumberText(const char* text, double& value);

private:
  AAX_IACFController* mController = nullptr;
  AAX_IACFAutomationDelegate* mAutomationDelegate = nullptr;
  std::vector<std::unique_ptr<AAX_CParameter>> mParameters;
  std::string mMasterBypassId;
  std::atomic<int32_t> mNumPlugInChanges{0};
};
