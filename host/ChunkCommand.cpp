/*
 * Runs the two `chunk` subcommands, which RunChunk picks from the first argument. Save parses its
 * options and reads any --load file before the module opens. It then resolves each --set against
 * the opened instance, restores and applies them through RestoreAndApply, saves the instance's
 * chunk and writes that chunk only after the instance has closed. Load reads one file, restores it
 * into a fresh instance and prints the restore result and the parameters as one JSON report.
 */
#include "ChunkCommand.h"

#include <memory>
#include <nlohmann/json.hpp>

#include "HostFiles.h"
#include "HostReport.h"
#include "ModuleInstance.h"
#include "OptionParser.h"
#include "OutputFile.h"
#include "ParameterChanges.h"

namespace vornix::host
{

namespace
{

using nlohmann::json;

bool RunChunkSave(const std::vector<std::string>& args, const std::string& modulePath, std::string& error)
{
  std::string loadPath, outPath;
  std::vector<std::string> settings;
  vornix::cli::OptionParser parser;
  AddFileOption(parser, "--load", loadPath);
  parser.AddOption("--set", settings);
  // A second positional is an error, so `save a b` fails and the message names b.
  parser.OnPositional(
      [&outPath](const std::string& text, std::string& error)
      {
        if (!outPath.empty())
        {
          error = "chunk save expects one OUT file, got '" + text + "' as well";
          return false;
        }
        outPath = text;
        return true;
      });
  if (!parser.Parse(args, error))
    return false;
  if (outPath.empty())
  {
    error = "chunk save expects an OUT file";
    return false;
  }
  std::vector<unsigned char> loaded;
  // The file is read before the module opens, so a missing or too-large file fails without loading
  // the module.
  if (!loadPath.empty() && !ReadChunkFile(loadPath, loaded, error))
    return false;

  const std::unique_ptr<ModuleInstance> opened = OpenStateInstance(modulePath, error);
  if (!opened)
    return false;
  HostInstance& instance = opened->Instance();
  std::vector<Change> changes;
  if (!ResolveChanges(settings, instance, opened->Parameters(), changes, error) ||
      !RestoreAndApply(instance, loadPath, loaded, changes, error))
    return false;
  std::vector<unsigned char> saved;
  if (!instance.SaveChunk(saved, error))
    return false;
  return opened->Close(error) && vornix::cli::WriteOutputFile(outPath, saved.data(), saved.size(), error,
                                                              vornix::cli::ECommit::kRunEnds);
}

bool RunChunkLoad(const std::vector<std::string>& args, const std::string& modulePath, std::string& error)
{
  // An argument longer than one character that starts with '-' counts as an option and is refused;
  // a lone "-" passes as a file name.
  if (args.size() != 1 || (args[0].size() > 1 && args[0][0] == '-'))
  {
    error = "chunk load expects one IN file";
    return false;
  }
  std::vector<unsigned char> data;
  if (!ReadChunkFile(args[0], data, error))
    return false;

  const std::unique_ptr<ModuleInstance> opened = OpenStateInstance(modulePath, error);
  if (!opened)
    return false;
  WarnOfChunkFileSize(opened->Instance(), args[0], data.size());
  json report;
  // The restore's answer goes into the report instead of failing the command, so a rejected chunk
  // still prints the parameters.
  report["result"] = opened->Instance().RestoreChunk(data);
  report["parameters"] = ParametersReport(opened->Instance(), opened->Parameters());
  if (!opened->Close(error))
    return false;
  return PrintLine(Dump(report), error);
}

} // namespace

bool RunChunk(const std::vector<std::string>& args, const std::string& modulePath, std::string& error)
{
  // Drops the subcommand word; with no arguments rest is empty and the error below is set.
  const std::vector<std::string> rest(args.begin() + (args.empty() ? 0 : 1), args.end());
  if (!args.empty() && args[0] == "save")
    return RunChunkSave(rest, modulePath, error);
  if (!args.empty() && args[0] == "load")
    return RunChunkLoad(rest, modulePath, error);
  error = "chunk expects save or load";
  return false;
}

} // namespace vornix::host
