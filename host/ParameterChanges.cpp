#include "ParameterChanges.h"

#include "CommandLine.h"
#include "HostFiles.h"
#include "HostResult.h"

namespace vornix::host
{

std::unique_ptr<ModuleInstance> OpenStateInstance(const std::string& modulePath, std::string& error)
{
  return ModuleInstance::Open(modulePath, AAX_eStemFormat_Stereo, kChunkSampleRate, error);
}

bool ResolveChange(const std::string& text, bool timed, const HostInstance& instance,
                   const PluginParameters& parameters, Change& change, std::string& error)
{
  vornix::cli::ParamSetting setting;
  const bool parsed = timed ? vornix::cli::ParseTimedSetting(text, parameters.mNames, setting, error)
                            : vornix::cli::ParseSetting(text, parameters.mNames, setting, error);
  if (!parsed)
    return false;
  // The instance converts the value's own text, as a host passes what its user typed.
  const std::string assignment = timed ? text.substr(text.find(':') + 1) : text;
  const size_t eq = assignment.find('=');
  const std::string name = assignment.substr(0, eq);
  const std::string value = assignment.substr(eq + 1);
  change.mFrame = setting.mFrame;
  change.mId = parameters.mIds[static_cast<size_t>(setting.mParamIdx)];
  const AAX_Result result = instance.NormalizedFromText(change.mId, value, change.mNormalized);
  if (result != AAX_SUCCESS)
  {
    error = "the instance does not take '" + value + "' for " + name + ": " + DescribeResult(result);
    return false;
  }
  return true;
}

bool ResolveChanges(const std::vector<std::string>& texts, const HostInstance& instance,
                    const PluginParameters& parameters, std::vector<Change>& changes, std::string& error)
{
  for (const std::string& text : texts)
  {
    Change change;
    if (!ResolveChange(text, false, instance, parameters, change, error))
      return false;
    changes.push_back(change);
  }
  return true;
}

bool ApplyChange(HostInstance& instance, const Change& change, std::string& error)
{
  const AAX_Result result = instance.SetNormalized(change.mId, change.mNormalized);
  if (result != AAX_SUCCESS)
  {
    error = "setting parameter \"" + change.mId + "\" failed: " + DescribeResult(result);
    return false;
  }
  return true;
}

bool RestoreChunkFile(HostInstance& instance, const std::string& path, const std::vector<unsigned char>& data,
                      std::string& error)
{
  const AAX_Result result = instance.RestoreChunk(data);
  if (result != AAX_SUCCESS)
  {
    error = "restoring '" + path + "' failed: " + DescribeResult(result);
    return false;
  }
  return true;
}

bool RestoreAndApply(HostInstance& instance, const std::string& chunkPath,
                     const std::vector<unsigned char>& chunk, const std::vector<Change>& changes,
                     std::string& error)
{
  if (!chunkPath.empty())
  {
    WarnOfChunkFileSize(instance, chunkPath, chunk.size());
    if (!RestoreChunkFile(instance, chunkPath, chunk, error))
      return false;
  }
  for (const Change& change : changes)
    if (!ApplyChange(instance, change, error))
      return false;
  return true;
}

} // namespace vornix::host
