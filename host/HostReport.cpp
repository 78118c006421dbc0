/*
 * Formats what the commands print: JSON dumped with indentation, single lines written to standard
 * output, and the parameter report built from the instance.
 */
#include "HostReport.h"

#include <optional>

#include "ToolMain.h"

namespace vornix::host
{

using nlohmann::json;

std::string Dump(const json& value)
{
  // With error_handler_t::replace, invalid UTF-8 in a name becomes U+FFFD instead of making dump
  // throw.
  return value.dump(2, ' ', false, json::error_handler_t::replace);
}

bool PrintLine(const std::string& text, std::string& error)
{
  return vornix::cli::WriteStandardOutput(text + "\n", error);
}

json ParametersReport(const HostInstance& instance, const PluginParameters& parameters)
{
  json report = json::array();
  for (size_t i = 0; i < parameters.mIds.size(); ++i)
  {
    const std::string& id = parameters.mIds[i];
    double value = 0.0;
    const std::optional<double> hostValue = instance.HostValue(id);
    // value comes from the instance and normalized from the host's copy, so the two can disagree.
    // Each is null on its own when it is missing.
    report.push_back({{"id", id},
                      {"name", parameters.mNames[i]},
                      {"value", instance.PlainValue(id, value) == AAX_SUCCESS ? json(value) : json(nullptr)},
                      {"normalized", hostValue ? json(*hostValue) : json(nullptr)}});
  }
  return report;
}

} // namespace vornix::host
