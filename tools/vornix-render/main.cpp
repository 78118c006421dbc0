// vornix-render: runs the effect's audio path outside any host, on 64-bit samples, from file to file in
// blocks.
//
//   vornix-render [--block N] [--set NAME=VALUE]... [--at FRAME:NAME=VALUE]... IN.wav OUT.wav

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "AudioFile.h"
#include "AudioReader.h"
#include "BlockGrid.h"
#include "CommandLine.h"
#include "FileRender.h"
#include "HelpText.h"
#include "Interleave.h"
#include "OptionParser.h"
#include "OutputName.h"
#include "Progress.h"
#include "ToolMain.h"
#include "Vornix.h"
#include "WavWriter.h"

namespace
{

using vornix::cli::ParamSetting;

// Names the tool in failure reports, parameter value warnings, the progress display and GuardMain.
constexpr const char* kTool = "vornix-render";
constexpr const char* kUsage =
    "usage: vornix-render [--block N] [--set NAME=VALUE]... [--at FRAME:NAME=VALUE]... IN.wav OUT.wav\n";

// Filled by ParseOptions. mSettings are applied once before any audio is processed; mTimedSettings
// are sorted by frame and applied by RenderFile while rendering.
struct Options
{
  // Parsed by ParseBlockSize. It also sizes the processing buffers and is the block size announced
  // to InitializeProcessing.
  long long mBlockSize = vornix::cli::kDefaultBlockSize;
  std::vector<ParamSetting> mSettings;
  std::vector<ParamSetting> mTimedSettings;
  std::string mInPath;
  std::string mOutPath;
  bool mHelp = false;
};

// Returns whatever ReportFailure returns, and that value becomes the exit code.
int Fail(const std::string& message)
{
  return vornix::cli::ReportFailure(kTool, message);
}

/** The usage with the parameters as the plug-in declares them, on standard output. */
int PrintHelp(const Vornix& plugin)
{
  std::vector<vornix::cli::ParameterRange> ranges;
  for (int i = 0; i < plugin.NParams(); ++i)
  {
    const iplug::IParam& param = *plugin.GetParam(i);
    // A stepped parameter reports how many values it can take: range divided by step, truncated,
    // plus one. For example, 0..4 with step 1 gives 5. A continuous parameter reports 0.
    const int steps = param.GetStepped() ? static_cast<int>(param.GetRange() / param.GetStep()) + 1 : 0;
    ranges.push_back({param.GetName(), param.GetMin(), param.GetMax(), param.GetLabel(), steps});
  }
  std::string error;
  // The help text is the usage, then the parameter list, then the latency note. A failed write is
  // reported through Fail.
  if (!vornix::cli::WriteStandardOutput(
          kUsage + vornix::cli::ParametersHelp(ranges) + vornix::cli::kLatencyHelp, error))
    return Fail(error);
  return 0;
}

/** Sets a parameter; a value it takes other than as given is said on standard error. */
void SetParameter(Vornix& plugin, const ParamSetting& setting, vornix::cli::Progress* progress = nullptr)
{
  // Any value that does not come back exactly equal to the request, for example because it was
  // clamped or snapped, triggers a warning. The warning shows the text as typed and the value
  // actually used.
  plugin.SetParameterValuePlain(setting.mParamIdx, setting.mValue);
  const iplug::IParam& param = *plugin.GetParam(setting.mParamIdx);
  if (param.Value() == setting.mValue)
    return;
  // Clears the progress display first, so the warning is not written into it.
  if (progress)
    progress->Clear();
  vornix::cli::WarnOfValueUsed(kTool, param.GetName(), setting.mValueText, param.Value());
}

bool ParseOptions(const std::vector<std::string>& args, const std::vector<std::string>& names,
                  Options& options, std::string& error)
{
  vornix::cli::OptionParser parser;
  parser.AddHelp(options.mHelp);
  parser.AddOption("--block", [&](const std::string& text, std::string& error)
                   { return vornix::cli::ParseBlockSize(text, options.mBlockSize, error); });
  // Builds one handler per option. Each captures its own vector by reference, so a repeated option
  // appends one entry per occurrence, in command-line order. The names list resolves NAME to a
  // parameter index.
  const auto addSetting = [&names](bool timed, std::vector<ParamSetting>& settings)
  {
    return [&names, timed, &settings](const std::string& text, std::string& error)
    {
      ParamSetting setting;
      if (!(timed ? vornix::cli::ParseTimedSetting(text, names, setting, error)
                  : vornix::cli::ParseSetting(text, names, setting, error)))
        return false;
      settings.push_back(setting);
      return true;
    };
  };
  parser.AddOption("--set", addSetting(false, options.mSettings));
  parser.AddOption("--at", addSetting(true, options.mTimedSettings));
  // The two positional arguments fill the input and output paths. If they are missing, parsing
  // fails with the given message.
  return parser.Parse(args, {&options.mInPath, &options.mOutPath}, "expected IN.wav and OUT.wav", error);
}

int Run(int argc, char** argv)
{
  // With no arguments at all, the tool prints the usage on standard error and exits with 2, before
  // the plug-in is built.
  if (argc < 2)
  {
    std::fputs(kUsage, stderr);
    return 2;
  }

  // The plug-in is built before parsing because its parameter names are needed to resolve --set
  // and --at.
  auto plugin = std::make_unique<Vornix>(iplug::InstanceInfo{});
  std::vector<std::string> names;
  for (int i = 0; i < plugin->NParams(); ++i)
    names.emplace_back(plugin->GetParam(i)->GetName());

  Options options;
  std::string error;
  if (!ParseOptions(std::vector<std::string>(argv + 1, argv + argc), names, options, error))
    return Fail(error);
  // Help wins over everything else once parsing succeeds. The output path is checked only when
  // rendering will actually happen.
  if (options.mHelp)
    return PrintHelp(*plugin);
  if (!vornix::cli::CheckRenderOutput(options.mOutPath, error))
    return Fail(error);

  vornix::cli::AudioReader reader;
  if (!reader.Open(options.mInPath, error) ||
      !vornix::cli::CheckChannelCount(options.mInPath, reader.Channels(), error))
    return Fail(error);
  // A negative frame count means the length is unknown. In that case, timed settings are not
  // checked against the file length.
  if (reader.Frames() >= 0 && !vornix::cli::TimedFramesInFile(options.mTimedSettings, reader.Frames(), error))
    return Fail(error);
  vornix::cli::SortByFrame(options.mTimedSettings);

  // No part is longer than a block of the grid; announcing that size at initialisation keeps the framework
  // from resetting the processing in the middle of the stream for a part longer than the ones before it.
  const int blockSize = static_cast<int>(options.mBlockSize);
  plugin->InitializeProcessing(static_cast<double>(reader.SampleRate()), blockSize);
  // Fixed settings are applied after initialisation and in command-line order, so a later --set
  // for the same parameter overrides an earlier one.
  for (const ParamSetting& setting : options.mSettings)
    SetParameter(*plugin, setting);

  const int nChans = reader.Channels();
  vornix::cli::WavWriter writer;
  // The output keeps the input's channel count and sample rate, is written as 64-bit float, and is
  // given the input's frame count.
  if (!writer.Open(options.mOutPath, nChans, reader.SampleRate(), vornix::cli::SampleFormat::kFloat64,
                   reader.Frames(), error))
    return Fail(error);

  // The processor always has two channels; a mono file feeds silence to the right input.
  const size_t block = static_cast<size_t>(blockSize);
  std::vector<double> inL(block), inR(block), outL(block), outR(block);
  double* inputs[2] = {inL.data(), inR.data()};
  double* outputs[2] = {outL.data(), outR.data()};
  vornix::cli::Progress progress(kTool, reader.Frames(), reader.SampleRate());

  // Timed settings never stop the render. They can only produce warnings.
  const auto apply = [&](const ParamSetting& setting)
  {
    SetParameter(*plugin, setting, &progress);
    return true;
  };
  const auto process = [&](long long frame, long long end, const double* fileIn, double* fileOut)
  {
    // A part runs from frame up to end, so nFrames is at most one block.
    const int nFrames = static_cast<int>(end - frame);
    vornix::cli::Deinterleave(fileIn, nChans, nFrames, inputs, 2);
    // Latency is compared before and after each call. A change is reported as the part's end frame
    // and the new latency, for example "latency 4096 128".
    const int latencyBefore = plugin->GetLatency();
    plugin->ProcessBuffers(inputs, outputs, nFrames);
    if (plugin->GetLatency() != latencyBefore)
    {
      progress.Clear();
      std::fprintf(stderr, "latency %lld %d\n", end, plugin->GetLatency());
    }
    // Only the file's nChans channels are written back from the two processor outputs.
    vornix::cli::Interleave(outputs, nChans, nFrames, fileOut);
    return true;
  };
  if (!vornix::cli::RenderFile(reader, writer, options.mBlockSize, options.mTimedSettings, progress, apply,
                               process, error))
    return Fail(error);
  return 0;
}

} // namespace

int main(int argc, char** argv)
{
  // Run's result is passed through GuardMain and becomes the process exit code.
  return vornix::cli::GuardMain(kTool, [&] { return Run(argc, argv); });
}
