/*
 * Holds the steps the host's commands share: opening and registering a module, creating an
 * instance for a stem format, listing its seven parameters, turning NAME=VALUE texts into
 * normalised changes and applying them, restoring chunk files and reporting parameters. The usual
 * order is OpenInstance (OpenRegistered, CreateInstance, ListPluginParameters), then
 * ResolveChanges against that instance, then RestoreAndApply, with CloseAll closing the instance
 * before the session. Each step returns false with error set and stops at its first failure.
 */
#include "CommandSupport.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>

#include "CommandLine.h"

namespace vornix::host
{

using nlohmann::json;

int Fail(const std::string& message)
{
  std::fprintf(stderr, "vornix-host: %s\n", message.c_str());
  return 1;
}

std::string Dump(const json& value)
{
  return value.dump(2, ' ', false, json::error_handler_t::replace);
}

bool ReadLimitedFile(const std::string& path, size_t maxSize, const char* what, std::string& contents,
                     std::string& error)
{
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file)
  {
    error = "cannot read '" + path + "': " + std::strerror(errno);
    return false;
  }
  contents.clear();
  char buffer[4096];
  size_t read = 0;
  // The size test comes before each append, so reading stops once contents exceeds maxSize,
  // holding at most maxSize plus one 4096-byte buffer. With maxSize 16 and a 20-byte file, all 20
  // bytes are appended and the size check below fails.
  while ((read = std::fread(buffer, 1, sizeof(buffer), file)) > 0 && contents.size() <= maxSize)
    contents.append(buffer, read);
  const bool failed = std::ferror(file) != 0;
  // errno is captured before fclose, which could overwrite it.
  const int readError = errno;
  std::fclose(file);
  if (failed)
  {
    error = "cannot read '" + path + "': " + std::strerror(readError);
    return false;
  }
  if (contents.size() > maxSize)
  {
    error = "'" + path + "' is too large for " + what + " (more than " + std::to_string(maxSize) + " bytes)";
    return false;
  }
  return true;
}

bool ReadChunkFile(const std::string& path, std::vector<unsigned char>& data, std::string& error)
{
  std::string contents;
  // kMaxChunkFileSize is 1 << 24, that is 16777216 bytes.
  if (!ReadLimitedFile(path, kMaxChunkFileSize, "a chunk", contents, error))
    return false;
  data.assign(contents.begin(), contents.end());
  return true;
}

bool OpenRegistered(HostSession& session, const std::string& modulePath, std::string& error)
{
  if (!session.Open(modulePath, error))
    return false;
  if (session.RegistrationResult() != AAX_SUCCESS)
  {
    error = "the module's registration failed: " + DescribeResult(session.RegistrationResult());
    return false;
  }
  return true;
}

std::unique_ptr<HostInstance> CreateInstance(const HostSession& session, int32_t stemFormat,
                                             double sampleRate, std::string& error)
{
  const auto& effects = session.Collection().Effects();
  if (effects.empty())
  {
    error = "the module registered no effect";
    return nullptr;
  }
  // Only the first registered effect is used; its components are tried in order and the first
  // whose input stem format matches is instantiated.
  const HostEffectDescriptor& effect = *effects.front().mDescriptor;
  for (const HostComponentDescriptor* component : effect.Components())
    if (component->Property(AAX_eProperty_InputStemFormat) == stemFormat)
      return HostInstance::Create(effect, *component, sampleRate, error);
  // Any format other than mono is named stereo in this message.
  error = std::string("the module registered no component for the ") +
          (stemFormat == AAX_eStemFormat_Mono ? "mono" : "stereo") + " configuration";
  return nullptr;
}

bool CloseAll(std::unique_ptr<HostInstance>& instance, HostSession& session, std::string& error)
{
  // If the instance fails to close, the session is left open and the instance is kept.
  if (instance && !instance->Close(error))
    return false;
  instance.reset();
  return session.Close(error);
}

bool ListPluginParameters(const HostInstance& instance, PluginParameters& parameters, std::string& error)
{
  const std::vector<ParameterInfo> listed = instance.Parameters();
  // Ids are looked up as the strings "1" to "7" whatever order the instance lists them in, so mIds
  // and mNames share indices in id order. Entries are appended, not replaced, and a missing id
  // leaves the earlier ones in place.
  for (int i = 0; i < kNumPluginParams; ++i)
  {
    const std::string id = std::to_string(i + 1);
    const auto found = std::find_if(listed.begin(), listed.end(),
                                    [&id](const ParameterInfo& info) { return info.mId == id; });
    if (found == listed.end())
    {
      error = "the instance lists no parameter with the id \"" + id + "\"";
      return false;
    }
    parameters.mIds.push_back(id);
    parameters.mNames.push_back(found->mName);
  }
  return true;
}

bool OpenInstance(HostSession& session, const std::string& modulePath, int32_t stemFormat, double sampleRate,
                  std::unique_ptr<HostInstance>& instance, PluginParameters& parameters, std::string& error)
{
  if (!OpenRegistered(session, modulePath, error))
    return false;
  instance = CreateInstance(session, stemFormat, sampleRate, error);
  // instance stays set even when listing the parameters fails.
  return instance && ListPluginParameters(*instance, parameters, error);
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
  // Split at the first '=', so "Mix=a=b" gives name "Mix" and value "a=b"; timed text "480:Mix=50"
  // becomes "Mix=50" after its first ':', giving name "Mix" and value "50".
  const size_t eq = assignment.find('=');
  const std::string name = assignment.substr(0, eq);
  const std::string value = assignment.substr(eq + 1);
  change.mFrame = setting.mFrame;
  // mParamIdx indexes mIds because mIds and mNames, which the parser was given, share the same
  // order.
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
    // Untimed, so each change keeps mFrame 0; the first bad text stops the loop, leaving earlier
    // changes appended.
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
  // Always restores under kChunkId, the fixed "VRX1" four-character id.
  const AAX_Result result = instance.RestoreChunk(kChunkId, data);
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
  // An empty path skips the restore even if chunk holds data; the changes come after it, so they
  // override restored values of the same parameters.
  if (!chunkPath.empty() && !RestoreChunkFile(instance, chunkPath, chunk, error))
    return false;
  for (const Change& change : changes)
    if (!ApplyChange(instance, change, error))
      return false;
  return true;
}

json ParametersReport(const HostInstance& instance, const PluginParameters& parameters)
{
  json report = json::array();
  for (size_t i = 0; i < parameters.mIds.size(); ++i)
  {
    const std::string& id = parameters.mIds[i];
    double value = 0.0;
    const std::optional<double> hostValue = instance.HostValue(id);
    report.push_back({{"id", id},
                      {"name", parameters.mNames[i]},
                      {"value", instance.PlainValue(id, value) == AAX_SUCCESS ? json(value) : json(nullptr)},
                      {"normalized", hostValue ? json(*hostValue) : json(nullptr)}});
  }
  return report;
}

} // namespace vornix::host
