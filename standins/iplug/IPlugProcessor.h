#pragma once

#include <atomic>
#include <vector>

#include "IPlugConstants.h"
#include "IPlugStructs.h"
#include "PluginConfig.h"

namespace iplug
{

/** The audio half of a plug-in: channel configurations, sample rate, block size, latency and the call of
 *  block processing. */
class IPlugProcessor
{
public:
  explicit IPlugProcessor(const PluginConfig& config);
  IPlugProcessor(const IPlugProcessor&) = delete;
  IPlugProcessor& operator=(const IPlugProcessor&) = delete;
  virtual ~IPlugProcessor();

  /** Block processing: the default copies each input channel to its output. */
  virtual void ProcessAudioBlock(sample** inputs, sample** outputs, int nFrames);
  /** Reset: called at initialisation and when the host's block grows beyond the current block size. */
  virtual void ResetProcessing() {}

  /** The latency report: makes latency the current latency. API wrappers also tell the host. */
  virtual void SetLatency(int latency) { mLatency.store(latency, std::memory_order_relaxed); }
  int GetLatency() const { return mLatency.load(std::memory_order_relaxed); }

  double GetSampleRate() const { return mSampleRate; }
  int GetBlockSize() const { return mBlockSize; }

  /** Initialisation: stores the sample rate and block size, then resets. */
  void InitializeProcessing(double sampleRate, int blockSize);
  /** Block dispatch: resets first when nFrames exceeds the current block size. */
  void ProcessBuffers(sample** inputs, sample** outputs, int nFrames)
  {
    ProcessBuffers(inputs, outputs, nFrames, nFrames);
  }
  /** Block dispatch of nFrames frames of a host block of hostFrames: resets first when the host's block
   *  exceeds the current block size, so a block processed in parts resets once, before its first part. */
  void ProcessBuffers(sample** inputs, sample** outputs, int nFrames, int hostFrames);

  int NIOConfigs() const { return static_cast<int>(mIOConfigs.size()); }
  const IOConfig* GetIOConfig(int idx) const;
  int MaxNChannels(ERoute direction) const { return direction == kInput ? mMaxNInputs : mMaxNOutputs; }

  /** Parses a channel i/o text of space-separated "inputs-outputs" pairs, each side a '.'-separated list of
   *  bus channel counts (e.g. "1-1 2-2" or "2.2-2"). Returns the number of configurations parsed. */
  static int ParseChannelIOStr(const char* text, std::vector<IOConfig>& configs, int& maxNInputs,
                               int& maxNOutputs);

private:
  std::vector<IOConfig> mIOConfigs;
  int mMaxNInputs = 0;
  int mMaxNOutputs = 0;
  double mSampleRate = 0.0;
  int mBlockSize = 0;
  std::atomic<int> mLatency;
};

} // namespace iplug
