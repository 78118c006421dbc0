#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "AAX.h"
#include "HostInstance.h"
#include "HostSession.h"

// What the host's commands share: messages, the module's session and instance, parameter changes given as
// text, and chunk files.
namespace vornix::host
{

constexpr AAX_CTypeID kChunkId = AAX_FourCC("VRX1");
constexpr int kNumPluginParams = 7;        // the effect's own parameters, ids "1" to "7"
constexpr double kChunkSampleRate = 48000; // the rate of the instances that chunk and editor commands make
constexpr size_t kMaxChunkFileSize = 1u << 24;

/** Prints "vornix-host: message" on stderr; returns the failing exit status. */
int Fail(const std::string& message);

/** JSON as the commands print it: indented, invalid UTF-8 replaced. */
std::string Dump(const nlohmann::json& value);

/** Reads a whole file of at most maxSize bytes; what names the kind of file in the too-large message. */
bool ReadLimitedFile(const std::string& path, size_t maxSize, const char* what, std::string& contents,
                     std::string& error);
bool ReadChunkFile(const std::string& path, std::vector<unsigned char>& data, std::string& error);

/** The module loaded, started and registered; a failed registration is an error here. */
bool OpenRegistered(HostSession& session, const std::string& modulePath, std::string& error);

/** An instance of the first registered effect, with the component whose input stem format is stemFormat. */
std::unique_ptr<HostInstance> CreateInstance(const HostSession& session, int32_t stemFormat,
                                             double sampleRate, std::string& error);

/** Shuts down the instance and then the module: every reference given back, nothing of the module alive. */
bool CloseAll(std::unique_ptr<HostInstance>& instance, HostSession& session, std::string& error);

/** The effect's seven parameters as the instance lists them: ids "1" to "7" with their names. */
struct PluginParameters
{
  std::vector<std::string> mIds;
  std::vector<std::string> mNames;
};

bool ListPluginParameters(const HostInstance& instance, PluginParameters& parameters, std::string& error);

/** The module opened and registered, an instance made as CreateInstance makes it, and its parameters listed.
 */
bool OpenInstance(HostSession& session, const std::string& modulePath, int32_t stemFormat, double sampleRate,
                  std::unique_ptr<HostInstance>& instance, PluginParameters& parameters, std::string& error);

/** A parameter change given as text, converted by the instance to a normalised value. */
struct Change
{
  long long mFrame = 0;
  std::string mId;
  double mNormalized = 0.0;
};

/** Parses NAME=VALUE (or FRAME:NAME=VALUE when timed) and has the instance convert the value's text. */
bool ResolveChange(const std::string& text, bool timed, const HostInstance& instance,
                   const PluginParameters& parameters, Change& change, std::string& error);
/** ResolveChange for each NAME=VALUE of texts, in order. */
bool ResolveChanges(const std::vector<std::string>& texts, const HostInstance& instance,
                    const PluginParameters& parameters, std::vector<Change>& changes, std::string& error);
/** The change as a host parameter change. */
bool ApplyChange(HostInstance& instance, const Change& change, std::string& error);

/** Restores data, read from path, through set chunk; a failing answer is an error. */
bool RestoreChunkFile(HostInstance& instance, const std::string& path, const std::vector<unsigned char>& data,
                      std::string& error);

/** The state a command starts from: the chunk read from chunkPath restored first (when a path is given),
 *  then the changes applied in order. */
bool RestoreAndApply(HostInstance& instance, const std::string& chunkPath,
                     const std::vector<unsigned char>& chunk, const std::vector<Change>& changes,
                     std::string& error);

/** The seven parameters as `chunk load` prints them: id, name, the plain value the instance holds and the
 *  normalised value of the host's copy. */
nlohmann::json ParametersReport(const HostInstance& instance, const PluginParameters& parameters);

} // namespace vornix::host
