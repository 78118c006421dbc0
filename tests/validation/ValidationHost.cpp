/*
 * Drives one opened module instance the way a host would, and builds the signals and checks the
 * tests use. Insert opens the module as a mono or stereo stem at a given rate and applies settings
 * by parameter name through the host's text conversion. It then renders blocks on a running sample
 * clock. Every failing host call becomes a std::runtime_error naming the call. The free functions
 * make seeded noise and silence, join signals, and report the first bad or differing sample as
 * text, where an empty string means none was found.
 */
#include "ValidationHost.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>
#include <sstream>
#include <stdexcept>

#include "HostResult.h"

namespace vornix::validation
{

namespace
{

// Turns any result other than AAX_SUCCESS into an exception, so a setup step cannot fail unnoticed
// inside a test.
void Check(AAX_Result result, const std::string& call)
{
  if (result != AAX_SUCCESS)
    throw std::runtime_error(call + " failed: " + host::DescribeResult(result));
}

std::string Where(size_t channel, size_t frame, const std::string& what)
{
  std::ostringstream text;
  text << "channel " << channel << " frame " << frame << ": " << what;
  return text.str();
}

} // namespace

// Any channel count other than 1 opens a stereo stem. Settings are applied one after another in
// the order given.
Insert::Insert(int numChannels, double sampleRate, const std::vector<Setting>& settings)
  : mNumChannels(numChannels)
{
  std::string error;
  mModule = host::ModuleInstance::Open(VORNIX_MODULE_PATH,
                                       numChannels == 1 ? AAX_eStemFormat_Mono : AAX_eStemFormat_Stereo,
                                       sampleRate, error);
  if (!mModule)
    throw std::runtime_error("opening the module: " + error);
  for (const Setting& setting : settings)
    Set(setting);
}

// A linear search by display name; the first parameter with that name supplies the id, and an
// unknown name throws.
std::string Insert::Id(const std::string& name) const
{
  for (const host::ParameterInfo& parameter : mModule->Instance().Parameters())
    if (parameter.mName == name)
      return parameter.mId;
  throw std::runtime_error("the instance has no parameter named " + name);
}

// The host converts the text to a normalized value, which is then sent through SetNormalized like
// any other change.
void Insert::Set(const Setting& setting)
{
  const std::string id = Id(setting.mName);
  double normalized = 0.0;
  Check(Host().NormalizedFromText(id, setting.mValue, normalized), "converting " + setting.mValue);
  SetNormalized(id, normalized);
}

void Insert::SetNormalized(const std::string& id, double normalized)
{
  Check(Host().SetNormalized(id, normalized), "setting parameter " + id);
}

double Insert::Plain(const std::string& name) const
{
  double value = 0.0;
  Check(mModule->Instance().PlainValue(Id(name), value), "reading " + name);
  return value;
}

int32_t Insert::ReportedLatency() const
{
  int32_t latency = 0;
  Check(mModule->Instance().Controller().GetSignalLatency(&latency), "reading the latency");
  return latency;
}

// mClock is the position passed with each block and advances by the block's length. Consecutive
// calls therefore form one continuous timeline for the instance.
void Insert::RenderBlock(float* const* in, float* const* out, int32_t numFrames)
{
  Host().Render(in, out, mNumChannels, numFrames, mClock);
  mClock += numFrames;
}

// Cycles through blockSizes and trims the last block to what is left; 300 frames with {128} give
// 128, 128 and 44. blockSizes must not be empty when there are frames, because it is indexed
// modulo its size. Every channel is taken to be as long as channel 0.
Channels Insert::Render(const Channels& input, const std::vector<int32_t>& blockSizes)
{
  Channels output(input.size(), std::vector<float>(input.empty() ? 0 : input[0].size()));
  Channels copy = input; // the host's input buffers are writable; what the module does to them is checked
  const size_t numFrames = input.empty() ? 0 : input[0].size();
  std::vector<float*> in(input.size()), out(input.size());
  size_t block = 0;
  for (size_t frame = 0; frame < numFrames; ++block)
  {
    const size_t size =
        std::min(static_cast<size_t>(blockSizes[block % blockSizes.size()]), numFrames - frame);
    for (size_t c = 0; c < input.size(); ++c)
    {
      in[c] = copy[c].data() + frame;
      out[c] = output[c].data() + frame;
    }
    RenderBlock(in.data(), out.data(), static_cast<int32_t>(size));
    frame += size;
  }
  return output;
}

std::vector<unsigned char> Insert::SaveChunk() const
{
  std::vector<unsigned char> chunk;
  std::string error;
  if (!mModule->Instance().SaveChunk(chunk, error))
    throw std::runtime_error("saving the chunk: " + error);
  return chunk;
}

void Insert::RestoreChunk(const std::vector<unsigned char>& chunk)
{
  Check(Host().RestoreChunk(chunk), "restoring the chunk");
}

// The same seed, amplitude and size always give the same samples, drawn uniformly between
// -amplitude and amplitude, so a reference and a retry see identical input.
Channels Noise(int numChannels, int64_t numFrames, float amplitude, uint32_t seed)
{
  std::mt19937 generator(seed);
  std::uniform_real_distribution<float> sample(-amplitude, amplitude);
  Channels noise(static_cast<size_t>(numChannels), std::vector<float>(static_cast<size_t>(numFrames)));
  for (std::vector<float>& channel : noise)
    for (float& value : channel)
      value = sample(generator);
  return noise;
}

Channels Silence(int numChannels, int64_t numFrames)
{
  return Channels(static_cast<size_t>(numChannels), std::vector<float>(static_cast<size_t>(numFrames)));
}

// Only channels present in both are joined. Extra channels of first stay as they were, and extra
// channels of second are dropped.
Channels Join(Channels first, const Channels& second)
{
  for (size_t c = 0; c < first.size() && c < second.size(); ++c)
    first[c].insert(first[c].end(), second[c].begin(), second[c].end());
  return first;
}

// Scans channel by channel, then frame by frame. Zero passes, but NaN, infinity and subnormals are
// reported. Subnormals are marked so the printed value is not read as zero.
std::string FirstBadSample(const Channels& output)
{
  for (size_t c = 0; c < output.size(); ++c)
    for (size_t i = 0; i < output[c].size(); ++i)
    {
      const int kind = std::fpclassify(output[c][i]);
      if (kind == FP_NAN || kind == FP_INFINITE || kind == FP_SUBNORMAL)
      {
        std::ostringstream value;
        value << output[c][i] << (kind == FP_SUBNORMAL ? " (subnormal)" : "");
        return Where(c, i, value.str());
      }
    }
  return "";
}

// Compares the bits with memcmp, so a NaN matches an identical NaN and 0.0 differs from -0.0. Nine
// significant digits are enough to print any two different floats differently.
std::string FirstDifference(const Channels& a, const Channels& b)
{
  if (a.size() != b.size())
    return std::to_string(a.size()) + " channels vs " + std::to_string(b.size());
  for (size_t c = 0; c < a.size(); ++c)
  {
    if (a[c].size() != b[c].size())
      return Where(c, 0, std::to_string(a[c].size()) + " frames vs " + std::to_string(b[c].size()));
    for (size_t i = 0; i < a[c].size(); ++i)
      if (std::memcmp(&a[c][i], &b[c][i], sizeof(float)) != 0)
      {
        std::ostringstream values;
        values.precision(9);
        values << a[c][i] << " vs " << b[c][i];
        return Where(c, i, values.str());
      }
  }
  return "";
}

} // namespace vornix::validation
