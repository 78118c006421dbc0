/*
 * Turns command-line parameter settings into changes that the instance has converted, and applies
 * them on top of an optional saved chunk. ResolveChange parses one text against the parameter
 * names and records the id, name, plain value and whether the parameter is stepped. It then has
 * the instance convert the value's own text to a normalised value; ResolveChanges does this for
 * each text in turn. RestoreAndApply restores the chunk first, then applies each change in order,
 * and warns when the instance ends up holding another plain value than the one given. Each failing
 * step puts its message in error and returns false.
 */
#include "ParameterChanges.h"

#include "CommandLine.h"
#include "HostFiles.h"
#include "HostReport.h"
#include "HostResult.h"

namespace vornix::host
{

std::unique_ptr<ModuleInstance> OpenStateInstance(const std::string& modulePath, std::string& error)
{
  // Stereo at kChunkSampleRate, opened without the block-size argument that RunRender passes to
  // Open.
  return ModuleInstance::Open(modulePath, AAX_eStemFormat_Stereo, kChunkSampleRate, error);
}

bool ResolveChange(const std::string& text, bool timed, const HostInstance& instance,
                   const PluginParameters& parameters, Change& change, std::string& error)
{
  vornix::cli::ParamSetting setting;
  // The parse checks the name against parameters.mNames and yields its index and, for timed text,
  // the frame; on failure error already holds the parser's message.
  const bool parsed = timed ? vornix::cli::ParseTimedSetting(text, parameters.mNames, setting, error)
                            : vornix::cli::ParseSetting(text, parameters.mNames, setting, error);
  if (!parsed)
    return false;
  // The instance converts the value's own text, as a host passes what its user typed.
  const std::string assignment = timed ? text.substr(text.find(':') + 1) : text;
  const size_t eq = assignment.find('=');
  // The name is kept only for the error message; the value after the first '=' (for "Gain=-6",
  // "-6") is what the instance converts.
  const std::string name = assignment.substr(0, eq);
  const std::string value = assignment.substr(eq + 1);
  change.mFrame = setting.mFrame;
  // The one index picks from both mIds and mNames, so the two lists are read as parallel.
  change.mId = parameters.mIds[static_cast<size_t>(setting.mParamIdx)];
  change.mName = parameters.mNames[static_cast<size_t>(setting.mParamIdx)];
  change.mValueText = setting.mValueText;
  change.mValue = setting.mValue;
  int32_t steps = 0;
  // Stepped only when the instance answers the step query and gives more than zero steps; a
  // failing query counts as continuous, which changes what WarnOfValueUsed reports.
  change.mStepped =
      instance.Interface().GetParameterNumberOfSteps(change.mId.c_str(), &steps) == AAX_SUCCESS && steps > 0;
  // mNormalized comes from the instance's own text conversion, not from the parsed setting.mValue.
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
    // Untimed only; the loop stops at the first failing text, and changes keeps those resolved
    // before it.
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

void WarnOfValueUsed(const HostInstance& instance, const Change& change, vornix::cli::Progress* progress)
{
  double used = 0.0;
  // No warning for a change the host made itself (empty name), when the plain value cannot be read
  // back, or when it equals the given value exactly.
  if (change.mName.empty() || instance.PlainValue(change.mId, used) != AAX_SUCCESS || used == change.mValue)
    return;
  // A continuous parameter whose value lies inside its range is not held at either end of it.
  if (!change.mStepped && change.mNormalized > 0.0 && change.mNormalized < 1.0)
    return;
  // Clears the progress line so that the warning does not run into it.
  if (progress)
    progress->Clear();
  vornix::cli::WarnOfValueUsed(kToolName, change.mName, change.mValueText, used);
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
    // A size mismatch only warns; the restore goes ahead.
    WarnOfChunkFileSize(instance, chunkPath, chunk.size());
    if (!RestoreChunkFile(instance, chunkPath, chunk, error))
      return false;
  }
  for (const Change& change : changes)
  {
    if (!ApplyChange(instance, change, error))
      return false;
    // No progress line exists yet here, so none is passed.
    WarnOfValueUsed(instance, change);
  }
  return true;
}

} // namespace vornix::host
