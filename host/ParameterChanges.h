#pragma once

#include <memory>
#include <string>
#include <vector>

#include "HostInstance.h"
#include "ModuleInstance.h"
#include "Progress.h"

// What a command does to its instance before it runs: parameter changes given as text, converted by the
// instance, and a saved chunk restored.
namespace vornix::host
{

/** The sample rate of the instances that are made only to save, restore or show a state. */
constexpr double kChunkSampleRate = 48000;

/** The instance the chunk and editor commands work on: stereo, at kChunkSampleRate. */
std::unique_ptr<ModuleInstance> OpenStateInstance(const std::string& modulePath, std::string& error);

/** A parameter change given as text, converted by the instance to a normalised value. */
struct Change
{
  long long mFrame = 0;
  std::string mId;
  double mNormalized = 0.0;
  // As given on the command line, for the warning of a value the parameter does not take; an empty name for
  // a change the host makes itself.
  std::string mName;
  std::string mValueText;
  double mValue = 0.0;
  bool mStepped = false;
};

/** Parses NAME=VALUE (or FRAME:NAME=VALUE when timed) and has the instance convert the value's text. */
bool ResolveChange(const std::string& text, bool timed, const HostInstance& instance,
                   const PluginParameters& parameters, Change& change, std::string& error);
/** ResolveChange for each NAME=VALUE of texts, in order. */
bool ResolveChanges(const std::vector<std::string>& texts, const HostInstance& instance,
                    const PluginParameters& parameters, std::vector<Change>& changes, std::string& error);
/** The change as a host parameter change. */
bool ApplyChange(HostInstance& instance, const Change& change, std::string& error);
/** After ApplyChange, says on standard error when the parameter took another plain value than the one given:
 *  one out of its range, or, for a stepped parameter, one between its steps. The conversion from and to
 *  normalised values may move a value in range by a rounding step; that is not said. A progress line shown
 *  is cleared first. */
void WarnOfValueUsed(const HostInstance& instance, const Change& change,
                     vornix::cli::Progress* progress = nullptr);

/** Restores data, read from path, through set chunk; a failing answer is an error. */
bool RestoreChunkFile(HostInstance& instance, const std::string& path, const std::vector<unsigned char>& data,
                      std::string& error);

/** The state a command starts from: the chunk read from chunkPath restored first (when a path is given; a
 *  size other than the instance's is said on standard error), then the changes applied in order, each
 *  with WarnOfValueUsed. */
bool RestoreAndApply(HostInstance& instance, const std::string& chunkPath,
                     const std::vector<unsigned char>& chunk, const std::vector<Change>& changes,
                     std::string& error);

} // namespace vornix::host
