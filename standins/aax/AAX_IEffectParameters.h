#pragma once

#include <cstdint>

#include "AAX.h"
#include "ACFUnknown.h"

// The effect-parameters interfaces: how the host reaches an instance's parameters, state and data.

/** A state chunk: the header the host keeps with it, then fSize bytes of data. */
struct AAX_SPlugInChunkHeader
{
  int32_t fSize;
  int32_t fVersion;
  AAX_CTypeID fManID;
  AAX_CTypeID fProdID;
  AAX_CTypeID fPlugID;
  AAX_CTypeID fChunkID;
  uint8_t fName[32];
};
struct AAX_SPlugInChunk : AAX_SPlugInChunkHeader
{
  char fData[1]; // fSize bytes follow the header
};

/** The field of an instance's render context that ResetFieldData fills with the instance's own pointer. */
constexpr AAX_CFieldIndex kAAX_FieldIndex_PrivateData = 0;

class AAX_IACFEffectParameters : public IACFUnknown
{
public:
  /** Starts the instance: controller also answers for IID_IAAXAutomationDelegateV1. */
  virtual AAX_Result Initialize(IACFUnknown* controller) = 0;
  virtual AAX_Result Uninitialize() = 0;

  virtual AAX_Result GetNumberOfParameters(int32_t* count) const = 0;
  virtual AAX_Result GetMasterBypassParameter(char* id, int32_t maxLength) const = 0;
  virtual AAX_Result GetParameterIDFromIndex(int32_t index, char* id, int32_t maxLength) const = 0;
  virtual AAX_Result GetParameterName(AAX_CParamID id, char* name, int32_t maxLength) const = 0;
  virtual AAX_Result GetParameterIsAutomatable(AAX_CParamID id, AAX_CBoolean* automatable) const = 0;
  virtual AAX_Result GetParameterNumberOfSteps(AAX_CParamID id, int32_t* steps) const = 0;
  virtual AAX_Result GetParameterValueString(AAX_CParamID id, char* text, int32_t maxLength) const = 0;
  /** The normalised value of a plain value given as decimal text. */
  virtual AAX_Result GetParameterValueFromString(AAX_CParamID id, double* normalizedValue,
                                                 const char* text) const = 0;
  virtual AAX_Result GetParameterNormalizedValue(AAX_CParamID id, double* value) const = 0;
  virtual AAX_Result GetParameterDefaultNormalizedValue(AAX_CParamID id, double* value) const = 0;
  /** A change made by the host. */
  virtual AAX_Result SetParameterNormalizedValue(AAX_CParamID id, double value) = 0;

  virtual AAX_Result GetNumberOfChunks(int32_t* count) const = 0;
  virtual AAX_Result GetChunkIDFromIndex(int32_t index, AAX_CTypeID* chunkId) const = 0;
  virtual AAX_Result GetChunkSize(AAX_CTypeID chunkId, uint32_t* size) const = 0;
  virtual AAX_Result GetChunk(AAX_CTypeID chunkId, AAX_SPlugInChunk* chunk) const = 0;
  virtual AAX_Result SetChunk(AAX_CTypeID chunkId, const AAX_SPlugInChunk* chunk) = 0;
  virtual AAX_Result CompareActiveChunk(const AAX_SPlugInChunk* chunk, AAX_CBoolean* isEqual) const = 0;
  virtual AAX_Result GetNumberOfChanges(int32_t* changes) const = 0;

  /** Fills a field of the render context the host keeps for this instance. */
  virtual AAX_Result ResetFieldData(AAX_CFieldIndex field, void* data, uint32_t size) const = 0;
};

class AAX_IACFEffectParameters_V2 : public AAX_IACFEffectParameters
{
public:
  virtual AAX_Result NotificationReceived(AAX_CTypeID type, const void* data, uint32_t size) = 0;
};

class AAX_IACFEffectParameters_V3 : public AAX_IACFEffectParameters_V2
{
public:
  /** The host's periodic call on its main thread. */
  virtual AAX_Result TimerWakeup() = 0;
};

class AAX_IACFEffectParameters_V4 : public AAX_IACFEffectParameters_V3
{
public:
  virtual AAX_Result GetParameterLabel(AAX_CParamID id, char* label, int32_t maxLength) const = 0;
  /** The plain value the instance holds, in the parameter's own units. */
  virtual AAX_Result GetParameterPlainValue(AAX_CParamID id, double* value) const = 0;
};

/** The effect-parameters interface with the module's reference counting. */
class AAX_IEffectParameters : public AAX_IACFEffectParameters_V4, public CACFUnknown
{
public:
  ACF_DECLARE_STANDARD_UNKNOWN()
};
