#pragma once

#include "AAX.h"
#include "ACFUnknown.h"

// What the host offers a module and its instances.

/** The host's services, where the module's assertion reports and traces go (IID_IAAXHostServicesV1). */
class AAX_IACFHostServices : public IACFUnknown
{
public:
  virtual AAX_Result HandleAssertFailure(const char* unit, int32_t line, const char* text, int32_t flags) = 0;
  virtual AAX_Result Trace(int32_t priority, const char* message) = 0;
};

/** The host's controller for one instance (IID_IAAXControllerV1). */
class AAX_IACFController : public IACFUnknown
{
public:
  virtual AAX_Result GetSampleRate(double* sampleRate) const = 0;
  virtual AAX_Result SetSignalLatency(int32_t latency) = 0;
  virtual AAX_Result GetSignalLatency(int32_t* latency) const = 0;
};

/** The controller's second version (IID_IAAXControllerV2): it also tells the largest block, in frames, that
 *  the host will pass to one render call, for hosts that know it before processing starts. A host that does
 *  not know it answers AAX_ERROR_UNIMPLEMENTED, and one that offers only the first version is asked nothing.
 */
class AAX_IACFController_V2 : public AAX_IACFController
{
public:
  virtual AAX_Result GetMaxBlockSize(int32_t* frames) const = 0;
};

/** The host's copy of an instance's parameters (IID_IAAXAutomationDelegateV1): the instance tells it of
 *  parameters it announces and of values that change on its side. */
class AAX_IACFAutomationDelegate : public IACFUnknown
{
public:
  virtual AAX_Result RegisterParameter(AAX_CParamID id) = 0;
  virtual AAX_Result PostTouchRequest(AAX_CParamID id) = 0;
  virtual AAX_Result PostCurrentValue(AAX_CParamID id, double normalizedValue) = 0;
  virtual AAX_Result PostReleaseRequest(AAX_CParamID id) = 0;
};

/** The native window the host gives an editor to open in (IID_IAAXViewContainerV1). */
class AAX_IACFViewContainer : public IACFUnknown
{
public:
  virtual void* GetPtr() = 0;
  virtual AAX_Result SetViewSize(int32_t width, int32_t height) = 0;
};
