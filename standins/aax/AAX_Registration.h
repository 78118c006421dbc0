#pragma once

#include <exception>

#include "AAX.h"
#include "AAX_IDescription.h"

class AAX_CEffectParameters;
class AAX_CEffectGUI;

/** The create procedures' types: id 0 makes an instance's effect parameters, id 1 its editor. */
using AAX_CreateEffectParametersProc = AAX_CEffectParameters* (*)();
using AAX_CreateEffectGUIProc = AAX_CEffectGUI* (*)();

/** The module's describe entry, provided by the plug-in. */
AAX_Result DescribeEffect(AAX_ICollection* collection);

/** Registration: wraps the host's collection and calls describe with it. An exception from describe fails the
 *  registration with the exception's AAX code, or AAX_ERROR_UNKNOWN_EXCEPTION. */
AAX_Result AAXRegisterPlugin(IACFUnknown* host, AAX_Result (*describe)(AAX_ICollection*));

/** Hands an assertion report to the host's services object when the host gave one; else does nothing. */
void AAX_ReportAssertion(const char* unit, int32_t line, const char* text, int32_t flags);
/** The host's services object, given at start-up and taken away at shutdown. */
void AAX_SetHostServices(IACFUnknown* host);

/** A result that throws when a failure is assigned to it. */
class AAX_CheckedResult
{
public:
  class Exception : public std::exception
  {
  public:
    explicit Exception(AAX_Result result)
      : mResult(result)
    {
    }
    const char* what() const noexcept override { return "AAX call failed"; }
    AAX_Result Result() const { return mResult; }

  private:
    AAX_Result mResult;
  };

  AAX_CheckedResult& operator=(AAX_Result result)
  {
    if (result != AAX_SUCCESS)
      throw Exception(result);
    return *this;
  }
};
