/*
 * Holds the audio side of a plug-in. The constructor parses the config's channel i/o text into
 * configurations and per-direction channel maxima, and InitializeProcessing stores the rate and
 * block size. ProcessBuffers then hands each block to the overridable ProcessAudioBlock, resetting
 * first when the host's block outgrows the stored size. The latency is an atomic with relaxed
 * ordering, so it can be set and read from different threads without a lock.
 */
#include "IPlugProcessor.h"

#include <cstdlib>
#include <cstring>

namespace iplug
{

IPlugProcessor::IPlugProcessor(const PluginConfig& config)
  : mLatency(config.mLatency)
{
  ParseChannelIOStr(config.mChannelIO, mIOConfigs, mMaxNInputs, mMaxNOutputs);
}

IPlugProcessor::~IPlugProcessor() = default;

void IPlugProcessor::ProcessAudioBlock(sample** inputs, sample** outputs, int nFrames)
{
  // Copies min(max inputs, max outputs) channels. With "1-1 2-2" both maxima are 2, so the caller
  // must pass at least two input and two output buffers.
  const int nChans = mMaxNInputs < mMaxNOutputs ? mMaxNInputs : mMaxNOutputs;
  for (int c = 0; c < nChans; ++c)
    for (int i = 0; i < nFrames; ++i)
      outputs[c][i] = inputs[c][i];
}

void IPlugProcessor::InitializeProcessing(double sampleRate, int blockSize)
{
  mSampleRate = sampleRate;
  mBlockSize = blockSize;
  ResetProcessing();
}

void IPlugProcessor::ProcessBuffers(sample** inputs, sample** outputs, int nFrames, int hostFrames)
{
  // With a stored size of 512 and a 1024-frame host block split into two 512-frame calls, the
  // first call raises the size to 1024 and resets. The second finds 1024 not greater and does not
  // reset.
  if (hostFrames > mBlockSize)
  {
    mBlockSize = hostFrames;
    ResetProcessing();
  }
  ProcessAudioBlock(inputs, outputs, nFrames);
}

const IOConfig* IPlugProcessor::GetIOConfig(int idx) const
{
  if (idx < 0 || idx >= NIOConfigs())
    return nullptr;
  return &mIOConfigs[static_cast<size_t>(idx)];
}

namespace
{

// Parses one side of a pair ("2" or "2.1") into buses; returns false on malformed text.
bool ParseBuses(const char* begin, const char* end, ERoute direction, IOConfig& config)
{
  const char* p = begin;
  while (p < end)
  {
    char* stop = nullptr;
    const long n = std::strtol(p, &stop, 10);
    // A stop beyond end means the number ran past this side, as in "1.-2", where the text after
    // '.' reads as -2 across the dash.
    if (stop == p || stop > end || n < 0 || n > 1024)
      return false;
    config.mBuses[direction].push_back(IBusInfo{direction, static_cast<int>(n)});
    p = stop;
    if (p < end)
    {
      if (*p != '.')
        return false;
      ++p;
    }
  }
  return !config.mBuses[direction].empty();
}

} // namespace

int IPlugProcessor::ParseChannelIOStr(const char* text, std::vector<IOConfig>& configs, int& maxNInputs,
                                      int& maxNOutputs)
{
  configs.clear();
  maxNInputs = 0;
  maxNOutputs = 0;
  if (!text)
    return 0;

  const char* p = text;
  while (*p)
  {
    while (*p == ' ')
      ++p;
    const char* tokenEnd = p;
    while (*tokenEnd && *tokenEnd != ' ')
      ++tokenEnd;
    if (tokenEnd == p)
      break;
    // A token without a dash, or with a malformed side, is skipped; the tokens after it are still
    // parsed.
    const char* dash = static_cast<const char*>(std::memchr(p, '-', static_cast<size_t>(tokenEnd - p)));
    IOConfig config;
    if (dash && ParseBuses(p, dash, kInput, config) && ParseBuses(dash + 1, tokenEnd, kOutput, config))
    {
      const int nIn = config.GetTotalNChannels(kInput);
      const int nOut = config.GetTotalNChannels(kOutput);
      // Maxima are taken per direction across all configurations: "1-2 2-1" gives 2 inputs and 2
      // outputs.
      maxNInputs = nIn > maxNInputs ? nIn : maxNInputs;
      maxNOutputs = nOut > maxNOutputs ? nOut : maxNOutputs;
      configs.push_back(std::move(config));
    }
    p = tokenEnd;
  }
  return static_cast<int>(configs.size());
}

} // namespace iplug
