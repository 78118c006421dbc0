/*
 * Answers the host's parameter calls from a list of owned parameters, each found by its id string.
 * Initialize must run first: it takes the controller and the optional automation delegate, then
 * calls EffectInit, where a derived class announces its parameters through AddParameter. Values
 * are kept normalised and clamped to the range 0 to 1. Text passes through CopyText and
 * ParseNumberText, and the chunk calls report that there are no chunks. Parameter values and the
 * change count are atomics used with relaxed order.
 */
#include "AAX_CEffectParameters.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace
{

/** Reads one field of a parameter found by id into out, with the interface's answers for a missing
 *  parameter and a missing out-pointer. */
template <class T, class Getter>
AAX_Result ReadField(const AAX_CParameter* parameter, T* out, Getter get)
{
  // The missing parameter is checked first, so a call with an unknown id and a null pointer
  // returns the id error.
  if (!parameter)
    return AAX_ERROR_INVALID_PARAMETER_ID;
  if (!out)
    return AAX_ERROR_NULL_ARGUMENT;
  *out = get(*parameter);
  return AAX_SUCCESS;
}

} // namespace

// A null id or name becomes an empty string, and the default is also the starting value.
AAX_CParameter::AAX_CParameter(const char* id, const char* name, double defaultNormalized, int32_t numSteps,
                               bool automatable)
  : mId(id ? id : "")
  , mName(name ? name : "")
  , mValue(defaultNormalized)
  , mDefault(defaultNormalized)
  , mNumSteps(numSteps)
  , mAutomatable(automatable)
{
}

AAX_CEffectParameters::AAX_CEffectParameters() = default;

// Gives back the references that Initialize obtained, if Uninitialize has not already done so.
AAX_CEffectParameters::~AAX_CEffectParameters()
{
  if (mAutomationDelegate)
    mAutomationDelegate->Release();
  if (mController)
    mController->Release();
}

ACFRESULT AAX_CEffectParameters::QueryInterface(const acfIID& iid, void** ppOut)
{
  if (!ppOut)
    return ACF_E_INVALIDARG;
  *ppOut = nullptr;
  // Every interface version is a cast of this same object, and an unknown id leaves *ppOut null.
  switch (iid)
  {
  case IID_IACFUnknown:
    *ppOut = static_cast<IACFUnknown*>(static_cast<AAX_IACFEffectParameters*>(this));
    break;
  case IID_IAAXEffectParametersV1:
    *ppOut = static_cast<AAX_IACFEffectParameters*>(this);
    break;
  case IID_IAAXEffectParametersV2:
    *ppOut = static_cast<AAX_IACFEffectParameters_V2*>(this);
    break;
  case IID_IAAXEffectParametersV3:
    *ppOut = static_cast<AAX_IACFEffectParameters_V3*>(this);
    break;
  case IID_IAAXEffectParametersV4:
    *ppOut = static_cast<AAX_IACFEffectParameters_V4*>(this);
    break;
  default:
    return ACF_E_NOINTERFACE;
  }
  AddRef();
  return ACF_OK;
}

AAX_Result AAX_CEffectParameters::Initialize(IACFUnknown* controller)
{
  if (!controller)
    return AAX_ERROR_NULL_ARGUMENT;
  if (mController || mAutomationDelegate)
    return AAX_ERROR_UNIMPLEMENTED; // initialised once only; Uninitialize does not make it reusable
  void* found = nullptr;
  // The controller is required but the automation delegate is optional; each successful query
  // holds a reference that Uninitialize or the destructor releases.
  if (controller->QueryInterface(IID_IAAXControllerV1, &found) == ACF_OK)
    mController = static_cast<AAX_IACFController*>(found);
  found = nullptr;
  if (controller->QueryInterface(IID_IAAXAutomationDelegateV1, &found) == ACF_OK)
    mAutomationDelegate = static_cast<AAX_IACFAutomationDelegate*>(found);
  if (!mController)
    return AAX_ERROR_NULL_OBJECT;
  // EffectInit runs after the delegate is known, so parameters added there get registered with the
  // delegate.
  return EffectInit();
}

AAX_Result AAX_CEffectParameters::Uninitialize()
{
  if (mAutomationDelegate)
  {
    mAutomationDelegate->Release();
    mAutomationDelegate = nullptr;
  }
  if (mController)
  {
    mController->Release();
    mController = nullptr;
  }
  return AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::GetNumberOfParameters(int32_t* count) const
{
  if (!count)
    return AAX_ERROR_NULL_ARGUMENT;
  *count = static_cast<int32_t>(mParameters.size());
  return AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::GetMasterBypassParameter(char* id, int32_t maxLength) const
{
  return CopyText(mMasterBypassId.c_str(), id, maxLength);
}

AAX_Result AAX_CEffectParameters::GetParameterIDFromIndex(int32_t index, char* id, int32_t maxLength) const
{
  // Valid indices run from 0 to the count minus one, in the order the parameters were added.
  if (index < 0 || index >= static_cast<int32_t>(mParameters.size()))
    return AAX_ERROR_INVALID_PARAMETER_INDEX;
  return CopyText(mParameters[static_cast<size_t>(index)]->Identifier().c_str(), id, maxLength);
}

AAX_Result AAX_CEffectParameters::GetParameterName(AAX_CParamID id, char* name, int32_t maxLength) const
{
  const AAX_CParameter* parameter = FindParameter(id);
  if (!parameter)
    return AAX_ERROR_INVALID_PARAMETER_ID;
  return CopyText(parameter->Name().c_str(), name, maxLength);
}

AAX_Result AAX_CEffectParameters::GetParameterIsAutomatable(AAX_CParamID id, AAX_CBoolean* automatable) const
{
  // The flag is reported to the host as 1 or 0.
  return ReadField(FindParameter(id), automatable,
                   [](const AAX_CParameter& p) -> AAX_CBoolean { return p.Automatable() ? 1 : 0; });
}

AAX_Result AAX_CEffectParameters::GetParameterNumberOfSteps(AAX_CParamID id, int32_t* steps) const
{
  return ReadField(FindParameter(id), steps, [](const AAX_CParameter& p) { return p.GetNumberOfSteps(); });
}

// The base knows only normalised values, so its text form of a value is the normalised value itself;
// a derived class with plain values and display texts overrides these conversions.
AAX_Result AAX_CEffectParameters::GetParameterValueString(AAX_CParamID id, char* text,
                                                          int32_t maxLength) const
{
  const AAX_CParameter* parameter = FindParameter(id);
  if (!parameter)
    return AAX_ERROR_INVALID_PARAMETER_ID;
  char buffer[32];
  // %.6g keeps six significant digits: 0.5 gives "0.5" and 0.1234567 gives "0.123457".
  std::snprintf(buffer, sizeof(buffer), "%.6g", parameter->GetNormalizedValue());
  return CopyText(buffer, text, maxLength);
}

AAX_Result AAX_CEffectParameters::GetParameterValueFromString(AAX_CParamID id, double* normalizedValue,
                                                              const char* text) const
{
  if (!FindParameter(id))
    return AAX_ERROR_INVALID_PARAMETER_ID;
  if (!normalizedValue || !text)
    return AAX_ERROR_NULL_ARGUMENT;
  double value = 0.0;
  if (!ParseNumberText(text, value))
    return AAX_ERROR_INVALID_STRING_CONVERSION;
  *normalizedValue = std::clamp(value, 0.0, 1.0);
  return AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::GetParameterNormalizedValue(AAX_CParamID id, double* value) const
{
  return ReadField(FindParameter(id), value, [](const AAX_CParameter& p) { return p.GetNormalizedValue(); });
}

AAX_Result AAX_CEffectParameters::GetParameterDefaultNormalizedValue(AAX_CParamID id, double* value) const
{
  return ReadField(FindParameter(id), value,
                   [](const AAX_CParameter& p) { return p.GetDefaultNormalizedValue(); });
}

AAX_Result AAX_CEffectParameters::SetParameterNormalizedValue(AAX_CParamID id, double value)
{
  if (!FindParameter(id))
    return AAX_ERROR_INVALID_PARAMETER_ID;
  // A normalised value lies in 0 to 1; a NaN has no meaning and would corrupt the stored value.
  if (std::isnan(value))
    return AAX_ERROR_ARGUMENT_OUT_OF_RANGE;
  // For example, 1.2 is stored as 1.0; the change is passed on as coming from a parameter, so a
  // derived class can react to it.
  return UpdateParameterNormalizedValue(id, std::clamp(value, 0.0, 1.0), AAX_eUpdateSource_Parameter);
}

AAX_Result AAX_CEffectParameters::GetParameterLabel(AAX_CParamID id, char* label, int32_t maxLength) const
{
  if (!FindParameter(id))
    return AAX_ERROR_INVALID_PARAMETER_ID;
  // The base has no units, so every known parameter gets an empty label.
  return CopyText("", label, maxLength);
}

AAX_Result AAX_CEffectParameters::GetParameterPlainValue(AAX_CParamID id, double* value) const
{
  // With no plain scale of its own, the base reports the normalised value.
  return GetParameterNormalizedValue(id, value);
}

AAX_Result AAX_CEffectParameters::GetNumberOfChunks(int32_t* count) const
{
  if (!count)
    return AAX_ERROR_NULL_ARGUMENT;
  *count = 0;
  return AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::GetChunkIDFromIndex(int32_t, AAX_CTypeID* chunkId) const
{
  if (!chunkId)
    return AAX_ERROR_NULL_ARGUMENT;
  *chunkId = 0;
  return AAX_ERROR_INVALID_CHUNK_INDEX;
}

AAX_Result AAX_CEffectParameters::GetChunkSize(AAX_CTypeID, uint32_t* size) const
{
  if (!size)
    return AAX_ERROR_NULL_ARGUMENT;
  *size = 0;
  return AAX_ERROR_INVALID_CHUNK_ID;
}

AAX_Result AAX_CEffectParameters::GetChunk(AAX_CTypeID, AAX_SPlugInChunk* chunk) const
{
  // A null chunk pointer is reported before the unknown id.
  return chunk ? AAX_ERROR_INVALID_CHUNK_ID : AAX_ERROR_NULL_ARGUMENT;
}

AAX_Result AAX_CEffectParameters::SetChunk(AAX_CTypeID, const AAX_SPlugInChunk* chunk)
{
  return chunk ? AAX_ERROR_INVALID_CHUNK_ID : AAX_ERROR_NULL_ARGUMENT;
}

AAX_Result AAX_CEffectParameters::CompareActiveChunk(const AAX_SPlugInChunk* chunk,
                                                     AAX_CBoolean* isEqual) const
{
  if (!chunk || !isEqual)
    return AAX_ERROR_NULL_ARGUMENT;
  *isEqual = 0;
  return AAX_ERROR_INVALID_CHUNK_ID;
}

AAX_Result AAX_CEffectParameters::GetNumberOfChanges(int32_t* changes) const
{
  if (!changes)
    return AAX_ERROR_NULL_ARGUMENT;
  *changes = mNumPlugInChanges.load(std::memory_order_relaxed);
  return AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::ResetFieldData(AAX_CFieldIndex, void* data, uint32_t size) const
{
  // The base has no field data of its own: the field starts cleared.
  if (!data && size > 0)
    return AAX_ERROR_NULL_ARGUMENT;
  if (size > 0)
    std::memset(data, 0, size);
  return AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::NotificationReceived(AAX_CTypeID, const void*, uint32_t)
{
  return AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::TimerWakeup()
{
  return AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::UpdateParameterNormalizedValue(AAX_CParamID id, double value,
                                                                 AAX_EUpdateSource)
{
  AAX_CParameter* parameter = FindParameter(id);
  if (!parameter)
    return AAX_ERROR_INVALID_PARAMETER_ID;
  parameter->SetNormalizedValue(value);
  return AAX_SUCCESS;
}

void AAX_CEffectParameters::AddParameter(std::unique_ptr<AAX_CParameter> parameter)
{
  // A null parameter is ignored and is neither listed nor registered.
  if (!parameter)
    return;
  // Moving the unique_ptr keeps the pointee where it is, so this reference stays valid after the
  // push.
  const AAX_CParameter& added = *parameter;
  mParameters.push_back(std::move(parameter));
  // Parameters added before Initialize has taken a delegate are not registered with one.
  if (mAutomationDelegate)
    mAutomationDelegate->RegisterParameter(added.Identifier().c_str());
}

AAX_CParameter* AAX_CEffectParameters::FindParameter(AAX_CParamID id) const
{
  const int32_t index = FindParameterIndex(id);
  return index < 0 ? nullptr : mParameters[static_cast<size_t>(index)].get();
}

int32_t AAX_CEffectParameters::FindParameterIndex(AAX_CParamID id) const
{
  // A null id matches nothing, so every lookup through here treats it as unknown.
  if (!id)
    return -1;
  // Linear search comparing whole strings; if an id appears twice, the first one added wins.
  for (size_t i = 0; i < mParameters.size(); ++i)
    if (mParameters[i]->Identifier() == id)
      return static_cast<int32_t>(i);
  return -1;
}

void AAX_CEffectParameters::PostCurrentValue(AAX_CParamID id, double normalizedValue)
{
  // Without a delegate, posts and touch requests are silently dropped.
  if (mAutomationDelegate)
    mAutomationDelegate->PostCurrentValue(id, normalizedValue);
}

void AAX_CEffectParameters::PostTouchRequest(AAX_CParamID id)
{
  if (mAutomationDelegate)
    mAutomationDelegate->PostTouchRequest(id);
}

void AAX_CEffectParameters::PostReleaseRequest(AAX_CParamID id)
{
  if (mAutomationDelegate)
    mAutomationDelegate->PostReleaseRequest(id);
}

AAX_Result AAX_CEffectParameters::CopyText(const char* text, char* out, int32_t maxLength)
{
  if (!out)
    return AAX_ERROR_NULL_ARGUMENT;
  if (maxLength < 1)
    return AAX_ERROR_ARGUMENT_OUT_OF_RANGE;
  // Truncation keeps room for the NUL: "Cutoff" with maxLength 4 gives "Cut", and maxLength 1
  // gives an empty string.
  const size_t length = std::min(std::strlen(text), static_cast<size_t>(maxLength) - 1);
  std::memcpy(out, text, length);
  out[length] = '\0';
  return AAX_SUCCESS;
}

bool AAX_CEffectParameters::ParseNumberText(const char* text, double& value)
{
  char* end = nullptr;
  // strtod sets errno only on failure, so it must be cleared first to tell a new range error from
  // an old value.
  errno = 0;
  const double parsed = std::strtod(text, &end);
  // ERANGE also marks a number held as a subnormal, which is a value; one that rounds to 0 is not.
  if (end == text || *end != '\0' || (errno == ERANGE && parsed == 0.0) || !std::isfinite(parsed))
    return false;
  value = parsed;
  return true;
}
