/*
 * Builds the help text: the usage, then the parameter list as a throwaway instance describes it,
 * then the latency note. The parameters are optional, so any failure to describe them drops only
 * that part and becomes a warning.
 */
#include "HostHelp.h"

#include <cstdio>
#include <vector>

#include "HelpText.h"
#include "HostReport.h"
#include "HostResult.h"
#include "ParameterChanges.h"
#include "TerminalText.h"
#include "ToolMain.h"

namespace vornix::host
{

namespace
{

// The size given to GetParameterLabel. The zeroed buffer leaves an empty label if the instance
// writes nothing.
constexpr int32_t kLabelLength = 256;

/** Each parameter's label and steps, and its range as the plain values the instance takes at the two ends of
 *  the normalised range (the instance is made for this and thrown away). */
bool DescribeParameters(const std::string& modulePath, std::vector<vornix::cli::ParameterRange>& ranges,
                        std::string& error)
{
  const std::unique_ptr<ModuleInstance> opened = OpenStateInstance(modulePath, error);
  if (!opened)
    return false;
  HostInstance& instance = opened->Instance();
  const PluginParameters& parameters = opened->Parameters();
  // mIds and mNames are read in parallel by index; any one failing parameter abandons the whole
  // list.
  for (size_t i = 0; i < parameters.mIds.size(); ++i)
  {
    const std::string& id = parameters.mIds[i];
    vornix::cli::ParameterRange range;
    range.mName = parameters.mNames[i];
    char label[kLabelLength] = {};
    int32_t steps = 0;
    AAX_Result result = instance.Interface().GetParameterLabel(id.c_str(), label, kLabelLength);
    if (result == AAX_SUCCESS)
      result = instance.Interface().GetParameterNumberOfSteps(id.c_str(), &steps);
    // Setting the normalised value to 0 and then 1 changes the instance's state, which is why this
    // instance is made only for describing.
    if (result == AAX_SUCCESS)
      result = instance.SetNormalized(id, 0.0);
    if (result == AAX_SUCCESS)
      result = instance.PlainValue(id, range.mMin);
    if (result == AAX_SUCCESS)
      result = instance.SetNormalized(id, 1.0);
    if (result == AAX_SUCCESS)
      result = instance.PlainValue(id, range.mMax);
    if (result != AAX_SUCCESS)
    {
      error = "the instance does not describe parameter \"" + id + "\": " + DescribeResult(result);
      return false;
    }
    range.mLabel = label;
    range.mSteps = steps;
    ranges.push_back(range);
  }
  // A failed Close also counts as failure, so the list is dropped even when every parameter was
  // described.
  return opened->Close(error);
}

} // namespace

bool PrintHelp(const std::string& usage, const std::string& modulePath, std::string& error)
{
  std::vector<vornix::cli::ParameterRange> ranges;
  std::string missing;
  // The reason goes into its own string, so the error that the caller sees is only about writing
  // to standard output.
  const bool described = DescribeParameters(modulePath, ranges, missing);
  const std::string text =
      usage + (described ? vornix::cli::ParametersHelp(ranges) : "") + vornix::cli::kLatencyHelp;
  // Standard output is written before the warning; if it cannot be written, the function returns
  // at once and no warning is printed.
  if (!vornix::cli::WriteStandardOutput(text, error))
    return false;
  if (!described)
    std::fprintf(stderr, "%s: warning: the parameters cannot be listed: %s\n", kToolName,
                 vornix::cli::EscapeUnprintable(missing).c_str());
  return true;
}

} // namespace vornix::host
