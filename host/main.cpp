// vornix-host: a stand-in for an AAX host. It loads the module, starts and registers it, and reaches
// instances only through the module's entry points, the registered create procedures and the interfaces they
// return.
//
//   vornix-host [--module PATH] describe
//   vornix-host [--module PATH] render IN.wav OUT.wav [--config mono|stereo] [--block N]
//       [--set NAME=VALUE]... [--at FRAME:NAME=VALUE]... [--chunk FILE] [--bypass]
//   vornix-host [--module PATH] chunk save OUT [--load IN] [--set NAME=VALUE]...
//   vornix-host [--module PATH] chunk load IN
//   vornix-host [--module PATH] editor [--set NAME=VALUE]... [--chunk FILE] [--screen-scale S]
//       [--script FILE] [--screenshot OUT.png] [--window]

#include <algorithm>
#include <climits>
#include <cstdio>
#include <exception>
#include <iostream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <unistd.h>
#include <vector>

#include "AudioFile.h"
#include "BlockGrid.h"
#include "CommandLine.h"
#include "CommandSupport.h"
#include "EditorCommand.h"
#include "HostInstance.h"
#include "HostSession.h"

namespace
{

using nlohmann::json;
using vornix::cli::TakeValue;
using vornix::host::ApplyChange;
using vornix::host::Change;
using vornix::host::CloseAll;
using vornix::host::DescribeResult;
using vornix::host::Dump;
using vornix::host::Fail;
using vornix::host::HostInstance;
using vornix::host::HostSession;
using vornix::host::kChunkId;
using vornix::host::kChunkSampleRate;
using vornix::host::OpenInstance;
using vornix::host::PluginParameters;
using vornix::host::ReadChunkFile;
using vornix::host::ResolveChange;
using vornix::host::ResolveChanges;
using vornix::host::RestoreAndApply;

constexpr const char* kUsage =
    "usage: vornix-host [--module PATH] COMMAND ...\n"
    "  describe\n"
    "  render IN.wav OUT.wav [--config mono|stereo] [--block N] [--set NAME=VALUE]...\n"
    "         [--at FRAME:NAME=VALUE]... [--chunk FILE] [--bypass]\n"
    "  chunk save OUT [--load IN] [--set NAME=VALUE]...\n"
    "  chunk load IN\n"
    "  editor [--set NAME=VALUE]... [--chunk FILE] [--screen-scale S] [--script FILE]\n"
    "         [--screenshot OUT.png] [--window]\n"
    "    script actions, one a line (window pixels; # starts a comment line):\n"
    "      move|down|drag|up|click X Y, set NAME VALUE, idle MS, close, open,\n"
    "      chunk save FILE, chunk load FILE, screenshot FILE, state\n"
    "    state prints one line of JSON: open, width, height, scale, bubble, parameters.\n"
    "    --window also shows the editor in a window of its own; after the script the host keeps it up\n"
    "    until the window is closed or the host gets SIGINT or SIGTERM, then prints the state line and\n"
    "    closes the editor.\n";

constexpr const char* kModuleFileName = "Vornix.aaxplugin";

std::string DefaultModulePath()
{
  char self[PATH_MAX];
  const ssize_t length = readlink("/proc/self/exe", self, sizeof(self) - 1);
  if (length <= 0)
    return std::string("./") + kModuleFileName;
  std::string path(self, static_cast<size_t>(length));
  const size_t slash = path.rfind('/');
  return (slash == std::string::npos ? std::string(".") : path.substr(0, slash)) + "/" + kModuleFileName;
}

json DescribeRegistration(const HostSession& session)
{
  const vornix::host::HostCollection& collection = session.Collection();
  json description;
  description["result"] = session.RegistrationResult();
  description["assertions"] = json::array();
  for (const auto& assertion : session.Services().Assertions())
    description["assertions"].push_back({{"unit", assertion.mUnit},
                                         {"line", assertion.mLine},
                                         {"text", assertion.mText},
                                         {"flag", assertion.mFlags}});
  description["traces"] = session.Services().Traces();
  description["package_names"] = collection.PackageNames();
  description["maker"] = collection.Maker() ? json(*collection.Maker()) : json(nullptr);
  description["package_version"] =
      collection.PackageVersion() ? json(*collection.PackageVersion()) : json(nullptr);
  description["effects"] = json::array();
  for (const vornix::host::EffectRecord& effect : collection.Effects())
  {
    json entry;
    entry["id"] = effect.mId;
    entry["names"] = effect.mDescriptor->Names();
    entry["categories"] = effect.mDescriptor->Categories();
    entry["procedures"] = json::array();
    for (const auto& procedure : effect.mDescriptor->Procedures())
      entry["procedures"].push_back(procedure.first);
    entry["components"] = json::array();
    for (const vornix::host::HostComponentDescriptor* component : effect.mDescriptor->Components())
    {
      json properties = json::object();
      for (const auto& [property, value] : component->Properties())
        properties[std::to_string(property)] = value;
      json nodes = json::array();
      for (const vornix::host::NodeRecord& node : component->Nodes())
        nodes.push_back({{"type", node.mType}, {"name", node.mName}, {"channel_mask", node.mChannelMask}});
      json stems = json::array();
      for (const vornix::host::AuxOutputStemRecord& stem : component->AuxOutputStems())
        stems.push_back({{"stem_format", stem.mStemFormat}, {"name", stem.mName}});
      entry["components"].push_back({{"properties", properties},
                                     {"nodes", nodes},
                                     {"side_chain_inputs", component->SideChainInputs()},
                                     {"meters", component->Meters()},
                                     {"aux_output_stems", stems},
                                     {"process_procedures", component->NumProcessProcs()}});
    }
    description["effects"].push_back(entry);
  }
  return description;
}

int RunDescribe(const std::vector<std::string>& args, const std::string& modulePath)
{
  if (!args.empty())
    return Fail("describe takes no arguments, got '" + args.front() + "'");
  HostSession session;
  std::string error;
  if (!session.Open(modulePath, error))
    return Fail(error);
  const json description = DescribeRegistration(session);
  if (!session.Close(error))
    return Fail(error);
  std::cout << Dump(description) << '\n';
  // The description is printed either way; a failed registration still fails the command.
  if (session.RegistrationResult() != AAX_SUCCESS)
    return Fail("the module's registration failed: " + DescribeResult(session.RegistrationResult()));
  return 0;
}

struct RenderOptions
{
  std::string mInPath;
  std::string mOutPath;
  std::string mConfig;
  long long mBlockSize = vornix::cli::kDefaultBlockSize;
  std::vector<std::string> mSettings;
  std::vector<std::string> mTimedSettings;
  std::string mChunkPath;
  bool mBypass = false;
};

bool ParseRenderOptions(const std::vector<std::string>& args, RenderOptions& options, std::string& error)
{
  std::vector<std::string> positional;
  for (size_t i = 0; i < args.size(); ++i)
  {
    const std::string& arg = args[i];
    std::string value;
    if (arg == "--bypass")
      options.mBypass = true;
    else if (arg == "--config" || arg == "--block" || arg == "--set" || arg == "--at" || arg == "--chunk")
    {
      if (!TakeValue(args, i, value, error))
        return false;
      if (arg == "--config")
      {
        if (value != "mono" && value != "stereo")
        {
          error = "--config must be mono or stereo, got '" + value + "'";
          return false;
        }
        options.mConfig = value;
      }
      else if (arg == "--block")
      {
        if (!vornix::cli::ParseBlockSize(value, options.mBlockSize, error))
          return false;
      }
      else if (arg == "--set")
        options.mSettings.push_back(value);
      else if (arg == "--at")
        options.mTimedSettings.push_back(value);
      else
        options.mChunkPath = value;
    }
    else if (arg.size() > 1 && arg[0] == '-')
    {
      error = "unknown option '" + arg + "'";
      return false;
    }
    else
      positional.push_back(arg);
  }
  if (positional.size() != 2)
  {
    error = "render expects IN.wav and OUT.wav";
    return false;
  }
  options.mInPath = positional[0];
  options.mOutPath = positional[1];
  return true;
}

int RunRender(const std::vector<std::string>& args, const std::string& modulePath)
{
  RenderOptions options;
  std::string error;
  if (!ParseRenderOptions(args, options, error))
    return Fail(error);

  vornix::cli::AudioData in;
  if (!vornix::cli::ReadAudioFile(options.mInPath, in, error))
    return Fail(error);
  if (in.mChannels < 1 || in.mChannels > 2)
    return Fail("'" + options.mInPath + "' has " + std::to_string(in.mChannels) +
                " channels; 1 or 2 are supported");
  const std::string config =
      options.mConfig.empty() ? (in.mChannels == 1 ? "mono" : "stereo") : options.mConfig;
  const int numChannels = config == "mono" ? 1 : 2;
  if (numChannels != in.mChannels)
    return Fail("the " + config + " configuration needs a " + std::to_string(numChannels) +
                "-channel file; '" + options.mInPath + "' has " + std::to_string(in.mChannels));
  std::vector<unsigned char> chunk;
  if (!options.mChunkPath.empty() && !ReadChunkFile(options.mChunkPath, chunk, error))
    return Fail(error);

  HostSession session;
  std::unique_ptr<HostInstance> instance;
  PluginParameters parameters;
  if (!OpenInstance(session, modulePath, numChannels == 1 ? AAX_eStemFormat_Mono : AAX_eStemFormat_Stereo,
                    static_cast<double>(in.mSampleRate), instance, parameters, error))
    return Fail(error);
  std::vector<Change> changes, timedChanges;
  if (!ResolveChanges(options.mSettings, *instance, parameters, changes, error))
    return Fail(error);
  for (const std::string& text : options.mTimedSettings)
  {
    Change change;
    if (!ResolveChange(text, true, *instance, parameters, change, error) ||
        !vornix::cli::TimedFrameInFile(change.mFrame, in.mFrames, error))
      return Fail(error);
    timedChanges.push_back(change);
  }
  vornix::cli::SortByFrame(timedChanges);

  // A saved state first, then the settings, then the master bypass, all before the first block.
  if (!RestoreAndApply(*instance, options.mChunkPath, chunk, changes, error))
    return Fail(error);
  if (options.mBypass)
  {
    const std::string bypassId = instance->MasterBypassId();
    if (bypassId.empty())
      return Fail("the instance has no master bypass parameter");
    if (!ApplyChange(*instance, {0, bypassId, 1.0}, error))
      return Fail(error);
  }
  instance->TakeLatencyReports(); // only reports made while blocks are rendered are printed

  const size_t blockSize = static_cast<size_t>(options.mBlockSize);
  std::vector<std::vector<float>> inBuffers(static_cast<size_t>(numChannels), std::vector<float>(blockSize));
  std::vector<std::vector<float>> outBuffers = inBuffers;
  std::vector<float*> inputs, outputs;
  for (int c = 0; c < numChannels; ++c)
  {
    inputs.push_back(inBuffers[static_cast<size_t>(c)].data());
    outputs.push_back(outBuffers[static_cast<size_t>(c)].data());
  }

  vornix::cli::AudioData out = in;
  std::string latencyLines;
  const auto apply = [&](const Change& change) { return ApplyChange(*instance, change, error); };
  const auto render = [&](long long frame, long long end)
  {
    const int32_t numFrames = static_cast<int32_t>(end - frame);
    for (int c = 0; c < numChannels; ++c)
    {
      for (int32_t i = 0; i < numFrames; ++i)
        inputs[static_cast<size_t>(c)][i] =
            static_cast<float>(in.mSamples[static_cast<size_t>(frame + i) * static_cast<size_t>(numChannels) +
                                           static_cast<size_t>(c)]);
      std::fill(outputs[static_cast<size_t>(c)], outputs[static_cast<size_t>(c)] + numFrames, 0.0f);
    }
    instance->Render(inputs.data(), outputs.data(), numChannels, numFrames, frame);
    for (int32_t latency : instance->TakeLatencyReports())
      latencyLines += "latency " + std::to_string(end) + " " + std::to_string(latency) + "\n";
    for (int c = 0; c < numChannels; ++c)
      for (int32_t i = 0; i < numFrames; ++i)
        out.mSamples[static_cast<size_t>(frame + i) * static_cast<size_t>(numChannels) +
                     static_cast<size_t>(c)] = outputs[static_cast<size_t>(c)][i];
    return true;
  };
  if (!vornix::cli::RenderInBlocks(in.mFrames, options.mBlockSize, timedChanges, apply, render))
    return Fail(error);

  if (!CloseAll(instance, session, error))
    return Fail(error);
  if (!vornix::cli::WriteWavFile(options.mOutPath, out, vornix::cli::SampleFormat::kFloat32, error))
    return Fail(error);
  std::fputs(latencyLines.c_str(), stderr);
  return 0;
}

int RunChunkSave(const std::vector<std::string>& args, const std::string& modulePath)
{
  std::string error, loadPath, outPath;
  std::vector<std::string> settings;
  for (size_t i = 0; i < args.size(); ++i)
  {
    const std::string option = args[i];
    std::string value;
    if (option == "--load" || option == "--set")
    {
      if (!TakeValue(args, i, value, error))
        return Fail(error);
      if (option == "--load")
        loadPath = value;
      else
        settings.push_back(value);
    }
    else if (args[i].size() > 1 && args[i][0] == '-')
      return Fail("unknown option '" + args[i] + "'");
    else if (outPath.empty())
      outPath = args[i];
    else
      return Fail("chunk save expects one OUT file, got '" + args[i] + "' as well");
  }
  if (outPath.empty())
    return Fail("chunk save expects an OUT file");
  std::vector<unsigned char> loaded;
  if (!loadPath.empty() && !ReadChunkFile(loadPath, loaded, error))
    return Fail(error);

  HostSession session;
  std::unique_ptr<HostInstance> instance;
  PluginParameters parameters;
  if (!OpenInstance(session, modulePath, AAX_eStemFormat_Stereo, kChunkSampleRate, instance, parameters,
                    error))
    return Fail(error);
  std::vector<Change> changes;
  if (!ResolveChanges(settings, *instance, parameters, changes, error) ||
      !RestoreAndApply(*instance, loadPath, loaded, changes, error))
    return Fail(error);
  std::vector<unsigned char> saved;
  if (!instance->SaveChunk(kChunkId, saved, error))
    return Fail(error);
  if (!CloseAll(instance, session, error))
    return Fail(error);
  if (!vornix::cli::WriteFileAtomically(outPath, saved.data(), saved.size(), error))
    return Fail(error);
  return 0;
}

int RunChunkLoad(const std::vector<std::string>& args, const std::string& modulePath)
{
  if (args.size() != 1 || (args[0].size() > 1 && args[0][0] == '-'))
    return Fail("chunk load expects one IN file");
  std::string error;
  std::vector<unsigned char> data;
  if (!ReadChunkFile(args[0], data, error))
    return Fail(error);

  HostSession session;
  std::unique_ptr<HostInstance> instance;
  PluginParameters parameters;
  if (!OpenInstance(session, modulePath, AAX_eStemFormat_Stereo, kChunkSampleRate, instance, parameters,
                    error))
    return Fail(error);
  json report;
  report["result"] = instance->RestoreChunk(kChunkId, data);
  report["parameters"] = vornix::host::ParametersReport(*instance, parameters);
  if (!CloseAll(instance, session, error))
    return Fail(error);
  std::cout << Dump(report) << '\n';
  return 0;
}

int RunChunk(const std::vector<std::string>& args, const std::string& modulePath)
{
  const std::vector<std::string> rest(args.begin() + (args.empty() ? 0 : 1), args.end());
  if (!args.empty() && args[0] == "save")
    return RunChunkSave(rest, modulePath);
  if (!args.empty() && args[0] == "load")
    return RunChunkLoad(rest, modulePath);
  return Fail("chunk expects save or load");
}

struct Command
{
  const char* mName;
  int (*mRun)(const std::vector<std::string>& args, const std::string& modulePath);
};

// The commands by name; a new command is one more entry here.
constexpr Command kCommands[] = {
    {"describe", &RunDescribe},
    {"render", &RunRender},
    {"chunk", &RunChunk},
    {"editor", &vornix::host::RunEditor},
};

int Run(std::vector<std::string> args)
{
  std::string modulePath;
  for (size_t i = 0; i < args.size(); ++i)
    if (args[i] == "--module")
    {
      std::string error;
      if (!TakeValue(args, i, modulePath, error) || modulePath.empty())
        return Fail(error.empty() ? "--module needs a path" : error);
      args.erase(args.begin() + static_cast<std::ptrdiff_t>(i - 1),
                 args.begin() + static_cast<std::ptrdiff_t>(i + 1));
      break;
    }
  if (args.empty())
  {
    std::fputs(kUsage, stderr);
    return 2;
  }
  if (modulePath.empty())
    modulePath = DefaultModulePath();
  const std::vector<std::string> rest(args.begin() + 1, args.end());
  for (const Command& command : kCommands)
    if (args[0] == command.mName)
      return command.mRun(rest, modulePath);
  return Fail("unknown command '" + args[0] + "'");
}

} // namespace

int main(int argc, char** argv)
{
  try
  {
    return Run(std::vector<std::string>(argv + 1, argv + argc));
  }
  catch (const std::exception& exception)
  {
    return Fail(exception.what());
  }
}
