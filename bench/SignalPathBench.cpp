/*
 * Measures block throughput of two signal paths with Google Benchmark. Each run builds a path,
 * sets drive and shape to 50 with oversampling taken from the first argument, then feeds it
 * consecutive blocks of a precomputed one-second stereo two-tone signal. Both paths go through the
 * same ProcessBlocks template, so they see identical input, block sizes and counters.
 */
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "BaselineSignalPath.h"
#include "SignalPath.h"

namespace
{
using vornix::dsp::SignalPath;

constexpr double kSampleRate = 48000.0;

// Vyre 50, Shape 50, oversampling on or off, on the optimised path and on the baseline.
void Configure(SignalPath& path, bool oversampling)
{
  path.SetDrive(50.0);
  path.SetShape(50.0);
  path.SetOversampling(oversampling);
  path.Reset();
}

void Configure(baseline::SignalPath& path, bool oversampling)
{
  path.OnParamChange(baseline::kDrive, 50.0);
  path.OnParamChange(baseline::kShape, 50.0);
  // A plain value of 1.0 truncates to 1 and turns oversampling on, and 0.0 turns it off.
  path.OnParamChange(baseline::kOversampling, oversampling ? 1.0 : 0.0);
  path.ResetProcessing();
}

// Stereo blocks at 48 kHz. Arguments: oversampling (0 or 1), frames per block.
template <typename Path>
void ProcessBlocks(benchmark::State& state)
{
  const bool oversampling = state.range(0) != 0;
  const int nFrames = static_cast<int>(state.range(1));

  auto path = std::make_unique<Path>();
  Configure(*path, oversampling);

  // One second of a two-tone signal, fed block by block.
  std::vector<double> inL(static_cast<size_t>(kSampleRate)), inR(inL.size());
  for (size_t i = 0; i < inL.size(); ++i)
  {
    const double t = static_cast<double>(i) / kSampleRate;
    inL[i] = 0.5 * std::sin(6.283185307179586 * 220.0 * t) + 0.2 * std::sin(6.283185307179586 * 3100.0 * t);
    inR[i] = 0.5 * std::sin(6.283185307179586 * 330.0 * t) + 0.2 * std::sin(6.283185307179586 * 4700.0 * t);
  }
  std::vector<double> outL(nFrames), outR(nFrames);
  double* outputs[2] = {outL.data(), outR.data()};

  size_t pos = 0;
  for (auto _ : state)
  {
    // Wraps to the start when the next block would run past the buffer, so every block is full;
    // with 512 frames, 93 blocks (47616 samples) fit before the wrap.
    if (pos + nFrames > inL.size())
      pos = 0;
    double* inputs[2] = {inL.data() + pos, inR.data() + pos};
    // DoNotOptimize on the returned latency and ClobberMemory keep the call and its output writes
    // from being discarded.
    benchmark::DoNotOptimize(path->ProcessAudioBlock(inputs, outputs, nFrames, kSampleRate));
    benchmark::ClobberMemory();
    pos += nFrames;
  }
  // Items are frames, so the rate is frames per second whatever the block size.
  state.SetItemsProcessed(state.iterations() * nFrames);
  state.SetLabel(oversampling ? "oversampled, frames/s" : "base rate, frames/s");
}

void BM_ProcessAudioBlock(benchmark::State& state)
{
  ProcessBlocks<SignalPath>(state);
}

// The straightforward implementation the optimised path replaced, with the same arguments.
void BM_BaselineProcessAudioBlock(benchmark::State& state)
{
  ProcessBlocks<baseline::SignalPath>(state);
}
} // namespace

BENCHMARK(BM_ProcessAudioBlock)->ArgNames({"oversampling", "frames"})->ArgsProduct({{0, 1}, {1, 32, 512}});
BENCHMARK(BM_BaselineProcessAudioBlock)
    ->ArgNames({"oversampling", "frames"})
    ->ArgsProduct({{0, 1}, {1, 32, 512}});
