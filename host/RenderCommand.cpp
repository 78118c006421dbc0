/*
 * Runs the render command: options are parsed, the input WAV is opened, and the channel
 * configuration is checked against the file. A module instance is opened at the file's sample
 * rate, with the block size as its largest part. Untimed and timed settings are resolved, the
 * chunk and the untimed settings are applied, and the bypass is applied when asked. RenderFile
 * then streams the file block by block: it calls apply for the frame-sorted timed changes and
 * process for each part, which deinterleaves, renders, collects latency reports and interleaves
 * the output. The latency lines are written to stderr only after RenderFile and the finish
 * callback that closes the instance have both succeeded.
 */
#include "RenderCommand.h"

#include <algorithm>
#include <cstdio>
#include <memory>

#include "AudioFile.h"
#include "AudioReader.h"
#include "BlockGrid.h"
#include "CommandLine.h"
#include "FileRender.h"
#include "HostFiles.h"
#include "HostReport.h"
#include "Interleave.h"
#include "ModuleInstance.h"
#include "OptionParser.h"
#include "OutputName.h"
#include "ParameterChanges.h"
#include "Progress.h"
#include "WavWriter.h"

namespace vornix::host
{

namespace
{

// An empty mConfig means the configuration follows the file's channel count; an empty mChunkPath
// means no chunk is restored.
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
  vornix::cli::OptionParser parser;
  parser.AddFlag("--bypass", options.mBypass);
  parser.AddOption("--config",
                   [&options](const std::string& text, std::string& error)
                   {
                     // Only these two words are taken; any other text fails the parse with this
                     // message.
                     if (text != "mono" && text != "stereo")
                     {
                       error = "--config must be mono or stereo, got '" + text + "'";
                       return false;
                     }
                     options.mConfig = text;
                     return true;
                   });
  parser.AddOption("--block", [&options](const std::string& text, std::string& error)
                   { return vornix::cli::ParseBlockSize(text, options.mBlockSize, error); });
  parser.AddOption("--set", options.mSettings);
  parser.AddOption("--at", options.mTimedSettings);
  AddFileOption(parser, "--chunk", options.mChunkPath);
  // The two positional arguments fill the input and output paths; the message is given when they
  // are not both there.
  return parser.Parse(args, {&options.mInPath, &options.mOutPath}, "render expects IN.wav and OUT.wav",
                      error);
}

} // namespace

bool RunRender(const std::vector<std::string>& args, const std::string& modulePath, std::string& error)
{
  RenderOptions options;
  // The output is checked before the input is even opened.
  if (!ParseRenderOptions(args, options, error) || !vornix::cli::CheckRenderOutput(options.mOutPath, error))
    return false;

  vornix::cli::AudioReader reader;
  if (!reader.Open(options.mInPath, error) ||
      !vornix::cli::CheckChannelCount(options.mInPath, reader.Channels(), error))
    return false;
  const int numChannels = reader.Channels();
  // A 1-channel file with no --config gives "mono" and a 2-channel file gives "stereo"; an
  // explicit --config mono on a 2-channel file then fails the check below.
  const std::string config =
      options.mConfig.empty() ? (numChannels == 1 ? "mono" : "stereo") : options.mConfig;
  if ((config == "mono" ? 1 : 2) != numChannels)
  {
    error = "the " + config + " configuration needs a " + (config == "mono" ? "1" : "2") +
            "-channel file; '" + options.mInPath + "' has " + std::to_string(numChannels);
    return false;
  }
  std::vector<unsigned char> chunk;
  // The chunk file is read before the instance is opened, so a bad path fails without loading the
  // module.
  if (!options.mChunkPath.empty() && !ReadChunkFile(options.mChunkPath, chunk, error))
    return false;

  // No part is longer than a block of the grid: the instance is told so at its initialisation, so that the
  // framework prepares processing for it rather than resetting it part-way through the stream.
  std::unique_ptr<ModuleInstance> opened = ModuleInstance::Open(
      modulePath, numChannels == 1 ? AAX_eStemFormat_Mono : AAX_eStemFormat_Stereo,
      static_cast<double>(reader.SampleRate()), static_cast<int32_t>(options.mBlockSize), error);
  if (!opened)
    return false;
  HostInstance& instance = opened->Instance();
  const PluginParameters& parameters = opened->Parameters();
  std::vector<Change> changes, timedChanges;
  if (!ResolveChanges(options.mSettings, instance, parameters, changes, error))
    return false;
  for (const std::string& text : options.mTimedSettings)
  {
    Change change;
    // The frame is checked against the file's length only when the reader knows it, that is when
    // Frames() is not negative.
    if (!ResolveChange(text, true, instance, parameters, change, error) ||
        (reader.Frames() >= 0 && !vornix::cli::TimedFrameInFile(change.mFrame, reader.Frames(), error)))
      return false;
    timedChanges.push_back(change);
  }
  // Timed changes are handed to RenderFile ordered by frame, whatever order they were given in.
  vornix::cli::SortByFrame(timedChanges);

  // A saved state first, then the settings, then the master bypass, all before the first block.
  if (!RestoreAndApply(instance, options.mChunkPath, chunk, changes, error))
    return false;
  if (options.mBypass)
  {
    const std::string bypassId = instance.MasterBypassId();
    if (bypassId.empty())
    {
      error = "the instance has no master bypass parameter";
      return false;
    }
    Change bypass;
    bypass.mId = bypassId;
    // The bypass change has no name, and it is applied directly without WarnOfValueUsed.
    bypass.mNormalized = 1.0;
    if (!ApplyChange(instance, bypass, error))
      return false;
  }
  // Discards the reports made while opening, restoring and applying settings.
  instance.TakeLatencyReports(); // only reports made while blocks are rendered are printed

  vornix::cli::WavWriter writer;
  if (!writer.Open(options.mOutPath, numChannels, reader.SampleRate(), vornix::cli::SampleFormat::kFloat32,
                   reader.Frames(), error))
    return false;
  const size_t blockSize = static_cast<size_t>(options.mBlockSize);
  // One block of floats per channel; no part is longer than blockSize, so these buffers are never
  // resized and the pointers below stay valid.
  std::vector<std::vector<float>> inBuffers(static_cast<size_t>(numChannels), std::vector<float>(blockSize));
  // A copy gives the output buffers the same shape.
  std::vector<std::vector<float>> outBuffers = inBuffers;
  std::vector<float*> inputs, outputs;
  for (int c = 0; c < numChannels; ++c)
  {
    inputs.push_back(inBuffers[static_cast<size_t>(c)].data());
    outputs.push_back(outBuffers[static_cast<size_t>(c)].data());
  }
  vornix::cli::Progress progress(kToolName, reader.Frames(), reader.SampleRate());

  // The latency lines follow the output: they are printed once the file is in place.
  std::string latencyLines;
  // Used for the timed changes; the progress pointer lets a warning clear the progress line first.
  const auto apply = [&](const Change& change)
  {
    if (!ApplyChange(instance, change, error))
      return false;
    WarnOfValueUsed(instance, change, &progress);
    return true;
  };
  const auto process = [&](long long frame, long long end, const double* fileIn, double* fileOut)
  {
    // The part length never exceeds the block size, which was already passed to Open as an
    // int32_t.
    const int32_t numFrames = static_cast<int32_t>(end - frame);
    vornix::cli::Deinterleave(fileIn, numChannels, numFrames, inputs.data(), numChannels);
    for (float* output : outputs)
      std::fill(output, output + numFrames, 0.0f);
    instance.Render(inputs.data(), outputs.data(), numChannels, numFrames, frame);
    for (int32_t latency : instance.TakeLatencyReports())
      latencyLines += "latency " + std::to_string(end) + " " + std::to_string(latency) + "\n";
    vornix::cli::Interleave(outputs.data(), numChannels, numFrames, fileOut);
    return true;
  };
  // The instance is closed, and its teardown checked, before the output is put in place.
  const auto finish = [&] { return opened->Close(error); };
  if (!vornix::cli::RenderFile(reader, writer, options.mBlockSize, timedChanges, progress, apply, process,
                               finish, error))
    return false;
  // Latency lines appear only after a successful render.
  std::fputs(latencyLines.c_str(), stderr);
  return true;
}

} // namespace vornix::host
