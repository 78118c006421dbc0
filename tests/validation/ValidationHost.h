#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ModuleInstance.h"

// What the validation tests share: one insert of the built module opened through the host's objects, signals
// as float channels, and the checks made on what comes out.
namespace vornix::validation
{

/** Audio as the host holds it: one vector of samples per channel, all of the same length. */
using Channels = std::vector<std::vector<float>>;

/** A parameter by its name and a plain value as the text a person types ("50", "-12.5"). */
struct Setting
{
  std::string mName;
  std::string mValue;
};

/** One insert of the module in the mono (1) or stereo (2) configuration; throws std::runtime_error when the
 *  module or a host call fails, which fails the test that made it. */
class Insert
{
public:
  Insert(int numChannels, double sampleRate, const std::vector<Setting>& settings = {});

  host::HostInstance& Host() { return mModule->Instance(); }
  const host::ModuleInstance& Module() const { return *mModule; }
  int NumChannels() const { return mNumChannels; }

  /** The id of the parameter with the name; the master bypass is "Master Bypass". */
  std::string Id(const std::string& name) const;
  void Set(const Setting& setting);
  void SetNormalized(const std::string& id, double normalized);
  void SetMasterBypass(bool on) { SetNormalized(Host().MasterBypassId(), on ? 1.0 : 0.0); }
  double Plain(const std::string& name) const;
  /** The latency the instance last reported to the host's controller. */
  int32_t ReportedLatency() const;

  /** Renders one block from in to out (the same buffers for in-place), the clock running on. */
  void RenderBlock(float* const* in, float* const* out, int32_t numFrames);
  /** Renders input in blocks of the sizes given, in turn and repeated until the input ends. */
  Channels Render(const Channels& input, const std::vector<int32_t>& blockSizes);

  std::vector<unsigned char> SaveChunk() const;
  void RestoreChunk(const std::vector<unsigned char>& chunk);

private:
  std::unique_ptr<host::ModuleInstance> mModule;
  int mNumChannels;
  int64_t mClock = 0;
};

/** numChannels channels of white noise in [-amplitude, amplitude], each channel its own, from seed. */
Channels Noise(int numChannels, int64_t numFrames, float amplitude, uint32_t seed);
/** numChannels channels of silence. */
Channels Silence(int numChannels, int64_t numFrames);
/** first followed by second, channel by channel. */
Channels Join(Channels first, const Channels& second);

/** "" when every sample is finite and none is subnormal, else where the first that is not was found. */
std::string FirstBadSample(const Channels& output);
/** "" when a and b are the same bit for bit, else where they first differ (or that their sizes differ). */
std::string FirstDifference(const Channels& a, const Channels& b);

} // namespace vornix::validation
