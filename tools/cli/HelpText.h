#pragma once

#include <string>
#include <vector>

// The parts of the tools' --help that both share: the parameters' ranges and what a latency line means.
namespace vornix::cli
{

/** A parameter as its declaration gives it: name, plain range, unit label and number of steps (0 for a
 *  continuous one). */
struct ParameterRange
{
  std::string mName;
  double mMin = 0.0;
  double mMax = 0.0;
  std::string mLabel;
  int mSteps = 0;
};

/** The help's lines on the parameters, one for each in index order: its index, name and range with its unit
 *  ("MIN or MAX" for a parameter of two steps, "MIN to MAX" otherwise). */
std::string ParametersHelp(const std::vector<ParameterRange>& parameters);

/** The help's lines on what a latency report says. */
extern const char* const kLatencyHelp;

} // namespace vornix::cli
