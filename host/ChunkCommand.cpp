#include "ChunkCommand.h"

#include <iostream>
#include <memory>
#include <nlohmann/json.hpp>

#include "CommandLine.h"
#include "HostFiles.h"
#include "HostReport.h"
#include "ModuleInstance.h"
#include "OutputFile.h"
#include "ParameterChanges.h"

namespace vornix::host
{

namespace
{

using nlohmann::json;
using vornix::cli::TakeValue;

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

  const std::unique_ptr<ModuleInstance> opened = OpenStateInstance(modulePath, error);
  if (!opened)
    return Fail(error);
  HostInstance& instance = opened->Instance();
  std::vector<Change> changes;
  if (!ResolveChanges(settings, instance, opened->Parameters(), changes, error) ||
      !RestoreAndApply(instance, loadPath, loaded, changes, error))
    return Fail(error);
  std::vector<unsigned char> saved;
  if (!instance.SaveChunk(saved, error))
    return Fail(error);
  if (!opened->Close(error))
    return Fail(error);
  if (!vornix::cli::WriteOutputFile(outPath, saved.data(), saved.size(), error))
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

  const std::unique_ptr<ModuleInstance> opened = OpenStateInstance(modulePath, error);
  if (!opened)
    return Fail(error);
  json report;
  report["result"] = opened->Instance().RestoreChunk(data);
  report["parameters"] = ParametersReport(opened->Instance(), opened->Parameters());
  if (!opened->Close(error))
    return Fail(error);
  std::cout << Dump(report) << '\n';
  return 0;
}

} // namespace

int RunChunk(const std::vector<std::string>& args, const std::string& modulePath)
{
  const std::vector<std::string> rest(args.begin() + (args.empty() ? 0 : 1), args.end());
  if (!args.empty() && args[0] == "save")
    return RunChunkSave(rest, modulePath);
  if (!args.empty() && args[0] == "load")
    return RunChunkLoad(rest, modulePath);
  return Fail("chunk expects save or load");
}

} // namespace vornix::host
