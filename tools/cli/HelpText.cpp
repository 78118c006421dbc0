/*
 * Builds the help text the tools share; ParametersHelp pads each name to the longest one so that
 * the ranges start in one column.
 */
#include "HelpText.h"

#include <algorithm>

#include "CommandLine.h"

namespace vornix::cli
{

const char* const kLatencyHelp =
    "latency FRAME L, on standard error: the effect's latency became L samples in the block that ends at\n"
    "frame FRAME (the number of input frames rendered once that block is done).\n";

std::string ParametersHelp(const std::vector<ParameterRange>& parameters)
{
  size_t width = 0;
  for (const ParameterRange& parameter : parameters)
    width = std::max(width, parameter.mName.size());
  std::string text =
      "parameters (NAME is the name or the index, VALUE a plain value in the parameter's unit):\n";
  for (size_t i = 0; i < parameters.size(); ++i)
  {
    const ParameterRange& parameter = parameters[i];
    // Example: names "gain" and "mix", with mix from 0 to 100 labelled "%", give "  1  mix   0 to
    // 100 %"; a two-step parameter reads "0 or 1".
    text += "  " + std::to_string(i) + "  " + parameter.mName +
            std::string(width - parameter.mName.size(), ' ') + "  " + FormatNumber(parameter.mMin) +
            (parameter.mSteps == 2 ? " or " : " to ") + FormatNumber(parameter.mMax) +
            (parameter.mLabel.empty() ? "" : " " + parameter.mLabel) + "\n";
  }
  return text;
}

} // namespace vornix::cli
