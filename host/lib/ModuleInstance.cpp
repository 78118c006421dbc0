/*
 * Builds a ModuleInstance in steps. Open makes an empty object and runs Start, which opens the
 * session, refuses a failed registration, takes the first registered effect and picks its
 * component whose input stem format matches. It then creates the instance and records the
 * parameters other than the master bypass. On any failure Start returns early, and the destructor
 * releases the instance before the session. Close releases them in the same order but reports
 * failures.
 */
#include "ModuleInstance.h"

#include "HostResult.h"

namespace vornix::host
{

std::unique_ptr<ModuleInstance> ModuleInstance::Open(const std::string& modulePath, int32_t stemFormat,
                                                     double sampleRate, std::string& error)
{
  return Open(modulePath, stemFormat, sampleRate, 0, error);
}

std::unique_ptr<ModuleInstance> ModuleInstance::Open(const std::string& modulePath, int32_t stemFormat,
                                                     double sampleRate, int32_t maxBlockSize,
                                                     std::string& error)
{
  // Built with new because the default constructor is private, which std::make_unique could not
  // reach.
  std::unique_ptr<ModuleInstance> opened(new ModuleInstance);
  if (!opened->Start(modulePath, stemFormat, sampleRate, maxBlockSize, error))
    return nullptr; // the destructor gives back what was taken
  return opened;
}

ModuleInstance::~ModuleInstance()
{
  // Releasing here makes the instance go before the session even apart from the members'
  // declaration order.
  mInstance.reset();
  // mSession's destructor shuts the module down.
}

bool ModuleInstance::Start(const std::string& modulePath, int32_t stemFormat, double sampleRate,
                           int32_t maxBlockSize, std::string& error)
{
  if (!mSession.Open(modulePath, error))
    return false;
  // A session that opened is not enough: a module whose registration returned an error is refused.
  if (mSession.RegistrationResult() != AAX_SUCCESS)
  {
    error = "the module's registration failed: " + DescribeResult(mSession.RegistrationResult());
    return false;
  }
  const auto& effects = mSession.Collection().Effects();
  if (effects.empty())
  {
    error = "the module registered no effect";
    return false;
  }
  // Only the first registered effect is used; any others are ignored.
  mEffect = effects.front().mDescriptor;
  const HostComponentDescriptor* component = nullptr;
  // The first matching component wins; the error below names mono for AAX_eStemFormat_Mono and
  // stereo for any other value.
  for (const HostComponentDescriptor* candidate : mEffect->Components())
    if (candidate->Property(AAX_eProperty_InputStemFormat) == stemFormat)
    {
      component = candidate;
      break;
    }
  if (!component)
  {
    error = std::string("the module registered no component for the ") +
            (stemFormat == AAX_eStemFormat_Mono ? "mono" : "stereo") + " configuration";
    return false;
  }
  // HostInstance::Create sets error itself when it fails, so failure is passed on as it is.
  mInstance = HostInstance::Create(*mEffect, *component, sampleRate, maxBlockSize, error);
  if (!mInstance)
    return false;

  // Skipping the bypass makes command-line indices count only the effect's own parameters: with A,
  // bypass, B listed, index 1 is B.
  const std::string bypassId = mInstance->MasterBypassId();
  for (const ParameterInfo& parameter : mInstance->Parameters())
    if (parameter.mId != bypassId)
    {
      mParameters.mIds.push_back(parameter.mId);
      mParameters.mNames.push_back(parameter.mName);
    }
  return true;
}

bool ModuleInstance::Close(std::string& error)
{
  // If the instance fails to close, it is kept and the session stays open, so the destructor later
  // tears both down.
  if (mInstance && !mInstance->Close(error))
    return false;
  mInstance.reset();
  return mSession.Close(error);
}

} // namespace vornix::host
