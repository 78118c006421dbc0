/*
 * Runs `describe`: opens a session without requiring registration to succeed, turns what the
 * module registered into one JSON object, closes the session, prints it, and only then fails if
 * registration failed. DescribeRegistration reads the session's services for assertions and
 * traces. From its collection it takes the package details and the effects, and for each effect
 * its components with their properties, nodes, aux output stems and counts.
 */
#include "DescribeCommand.h"

#include <nlohmann/json.hpp>

#include "HostReport.h"
#include "HostResult.h"
#include "HostSession.h"

namespace vornix::host
{

namespace
{

using nlohmann::json;

json DescribeRegistration(const HostSession& session)
{
  const vornix::host::HostCollection& collection = session.Collection();
  json description;
  // The raw result code, so a failed registration is still described.
  description["result"] = session.RegistrationResult();
  description["assertions"] = json::array();
  for (const auto& assertion : session.Services().Assertions())
    description["assertions"].push_back({{"unit", assertion.mUnit},
                                         {"line", assertion.mLine},
                                         {"text", assertion.mText},
                                         {"flag", assertion.mFlags}});
  description["traces"] = session.Services().Traces();
  description["package_names"] = collection.PackageNames();
  // Maker and package version are null when the module set none.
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
      // JSON object keys must be strings, so each numeric property id is written as decimal text.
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

} // namespace

bool RunDescribe(const std::vector<std::string>& args, const std::string& modulePath, std::string& error)
{
  // Any argument is refused, and the message names the first one.
  if (!args.empty())
  {
    error = "describe takes no arguments, got '" + args.front() + "'";
    return false;
  }
  HostSession session;
  // Uses Open, not OpenRegistered, so a failed registration still reaches the description.
  if (!session.Open(modulePath, error))
    return false;
  // Built before Close because it reads the session's collection and services; the registration
  // result is still read from the session after Close.
  const json description = DescribeRegistration(session);
  if (!session.Close(error))
    return false;
  if (!PrintLine(Dump(description), error))
    return false;
  // The description is printed either way; a failed registration still fails the command.
  if (session.RegistrationResult() != AAX_SUCCESS)
  {
    error = "the module's registration failed: " + DescribeResult(session.RegistrationResult());
    return false;
  }
  return true;
}

} // namespace vornix::host
