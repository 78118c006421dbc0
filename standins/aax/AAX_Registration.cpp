/*
 * Runs registration and holds the host's services object. AAXRegisterPlugin wraps the host's
 * collection in a scoped AAX_VCollection, calls the describe entry and turns any exception into an
 * AAX code. AAX_SetHostServices swaps the services pointer in an atomic, and AAX_ReportAssertion
 * reads it from whichever thread reports.
 */
#include "AAX_Registration.h"

#include <atomic>

#include "AAX_IHost.h"
#include "AAX_VCollection.h"

namespace
{

// The host's services object from start-up to shutdown; read by whichever thread reports.
std::atomic<AAX_IACFHostServices*> gHostServices{nullptr};

} // namespace

AAX_Result AAXRegisterPlugin(IACFUnknown* host, AAX_Result (*describe)(AAX_ICollection*))
{
  if (!describe)
    return AAX_ERROR_NULL_ARGUMENT;
  // The wrapper releases the host's collection when it leaves scope, on a normal return and on an
  // exception alike.
  AAX_VCollection collection(host);
  if (!collection.IsValid())
    return AAX_ERROR_NULL_OBJECT;
  try
  {
    return describe(&collection);
  }
  catch (const AAX_CheckedResult::Exception& exception)
  {
    // An exception always fails the registration, even one that carries no error code.
    const AAX_Result result = exception.Result();
    return result != AAX_SUCCESS ? result : AAX_ERROR_UNKNOWN_EXCEPTION;
  }
  catch (...)
  {
    return AAX_ERROR_UNKNOWN_EXCEPTION;
  }
}

void AAX_ReportAssertion(const char* unit, int32_t line, const char* text, int32_t flags)
{
  AAX_IACFHostServices* services = gHostServices.load(std::memory_order_acquire);
  if (services)
    services->HandleAssertFailure(unit ? unit : "", line, text ? text : "", flags);
}

void AAX_SetHostServices(IACFUnknown* host)
{
  AAX_IACFHostServices* services = nullptr;
  void* found = nullptr;
  if (host && host->QueryInterface(IID_IAAXHostServicesV1, &found) == ACF_OK)
    services = static_cast<AAX_IACFHostServices*>(found);
  // The exchange installs the new object and hands back the old one to be released exactly once,
  // so a second start-up does not keep the earlier reference.
  AAX_IACFHostServices* previous = gHostServices.exchange(services, std::memory_order_acq_rel);
  if (previous)
    previous->Release();
}
