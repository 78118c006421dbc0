// vornix-render: runs the effect's audio path outside any host, on 64-bit samples.
//
//   vornix-render [--block N] [--set NAME=VALUE]... [--at FRAME:NAME=VALUE]... IN.wav OUT.wav

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "AudioFile.h"
#include "BlockGrid.h"
#include "CommandLine.h"
#include "Vornix.h"

namespace
{

using vornix::cli::ParamSetting;

constexpr const char* kUsage =
    "usage: vornix-render [--block N] [--set NAME=VALUE]... [--at FRAME:NAME=VALUE]... IN.wav OUT.wav\n";

struct Options
{
  long long mBlockSize = vornix::cli::kDefaultBlockSize;
  std::vector<ParamSetting> mSettings;
  std::vector<ParamSetting> mTimedSettings;
  std::string mInPath;
  std::string mOutPath;
};

int Fail(const std::string& message)
{
  std::fprintf(stderr, "vornix-render: %s\n", message.c_str());
  return 1;
}

bool ParseOptions(const std::vector<std::string>& args, const std::vector<std::string>& names,
                  Options& options, std::string& error)
{
  std::vector<std::string> positional;
  for (size_t i = 0; i < args.size(); ++i)
  {
    const std::string& arg = args[i];
    if (arg == "--block" || arg == "--set" || arg == "--at")
    {
      std::string value;
      if (!vornix::cli::TakeValue(args, i, value, error))
        return false;
      ParamSetting setting;
      if (arg == "--block")
      {
        if (!vornix::cli::ParseBlockSize(value, options.mBlockSize, error))
          return false;
      }
      else if (arg == "--set")
      {
        if (!vornix::cli::ParseSetting(value, names, setting, error))
          return false;
        options.mSettings.push_back(setting);
      }
      else
      {
        if (!vornix::cli::ParseTimedSetting(value, names, setting, error))
          return false;
        options.mTimedSettings.push_back(setting);
      }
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
    error = "expected IN.wav and OUT.wav";
    return false;
  }
  options.mInPath = positional[0];
  options.mOutPath = positional[1];
  return true;
}

} // namespace

int main(int argc, char** argv)
{
  if (argc < 2)
  {
    std::fputs(kUsage, stderr);
    return 2;
  }

  auto plugin = std::make_unique<Vornix>(iplug::InstanceInfo{});
  std::vector<std::string> names;
  for (int i = 0; i < plugin->NParams(); ++i)
    names.emplace_back(plugin->GetParam(i)->GetName());

  Options options;
  std::string error;
  if (!ParseOptions(std::vector<std::string>(argv + 1, argv + argc), names, options, error))
    return Fail(error);

  vornix::cli::AudioData in;
  if (!vornix::cli::ReadAudioFile(options.mInPath, in, error))
    return Fail(error);
  if (in.mChannels < 1 || in.mChannels > 2)
    return Fail("'" + options.mInPath + "' has " + std::to_string(in.mChannels) +
                " channels; 1 or 2 are supported");
  for (const ParamSetting& setting : options.mTimedSettings)
    if (!vornix::cli::TimedFrameInFile(setting.mFrame, in.mFrames, error))
      return Fail(error);
  vornix::cli::SortByFrame(options.mTimedSettings);

  const int blockSize = static_cast<int>(options.mBlockSize);
  plugin->InitializeProcessing(static_cast<double>(in.mSampleRate), blockSize);
  for (const ParamSetting& setting : options.mSettings)
    plugin->SetParameterValuePlain(setting.mParamIdx, setting.mValue);

  // The processor always has two channels; a mono file feeds silence to the right input.
  std::vector<double> inL(static_cast<size_t>(blockSize)), inR(inL.size()), outL(inL.size()),
      outR(inL.size());
  double* inputs[2] = {inL.data(), inR.data()};
  double* outputs[2] = {outL.data(), outR.data()};

  vornix::cli::AudioData out = in;
  const int nChans = in.mChannels;
  const auto apply = [&plugin](const ParamSetting& setting)
  {
    plugin->SetParameterValuePlain(setting.mParamIdx, setting.mValue);
    return true;
  };
  const auto render = [&](long long frame, long long end)
  {
    const int nFrames = static_cast<int>(end - frame);
    for (int i = 0; i < nFrames; ++i)
    {
      const size_t at = static_cast<size_t>(frame + i) * static_cast<size_t>(nChans);
      inL[static_cast<size_t>(i)] = in.mSamples[at];
      inR[static_cast<size_t>(i)] = nChans == 2 ? in.mSamples[at + 1] : 0.0;
    }
    const int latencyBefore = plugin->GetLatency();
    plugin->ProcessBuffers(inputs, outputs, nFrames);
    if (plugin->GetLatency() != latencyBefore)
      std::fprintf(stderr, "latency %lld %d\n", end, plugin->GetLatency());
    for (int i = 0; i < nFrames; ++i)
    {
      const size_t at = static_cast<size_t>(frame + i) * static_cast<size_t>(nChans);
      out.mSamples[at] = outL[static_cast<size_t>(i)];
      if (nChans == 2)
        out.mSamples[at + 1] = outR[static_cast<size_t>(i)];
    }
    return true;
  };
  vornix::cli::RenderInBlocks(in.mFrames, options.mBlockSize, options.mTimedSettings, apply, render);

  if (!vornix::cli::WriteWavFile(options.mOutPath, out, vornix::cli::SampleFormat::kFloat64, error))
    return Fail(error);
  return 0;
}
