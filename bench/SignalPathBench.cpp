#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "ParamIds.h"
#include "SignalPath.h"

namespace
{
constexpr double kSampleRate = 48000.0;

// Stereo blocks at 48 kHz with Vyre 50 and Shape 50. Arguments: oversampling (0 or 1), frames per block.
void BM_ProcessAudioBlock(benchmark::State& state)
{
  const double oversampling = static_cast<double>(state.range(0));
  const int nFrames = static_cast<int>(state.range(1));

  auto path = std::make_unique<SignalPath>();
  path->OnParamChange(kDrive, 50.0);
  path->OnParamChange(kShape, 50.0);
  path->OnParamChange(kOversampling, oversampling);
  path->ResetProcessing();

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
    if (pos + nFrames > inL.size())
      pos = 0;
    double* inputs[2] = {inL.data() + pos, inR.data() + pos};
    benchmark::DoNotOptimize(path->ProcessAudioBlock(inputs, outputs, nFrames, kSampleRate));
    benchmark::ClobberMemory();
    pos += nFrames;
  }
  state.SetItemsProcessed(state.iterations() * nFrames);
  state.SetLabel(oversampling != 0.0 ? "oversampled, frames/s" : "base rate, frames/s");
}
} // namespace

BENCHMARK(BM_ProcessAudioBlock)->ArgNames({"oversampling", "frames"})->ArgsProduct({{0, 1}, {32, 512}});
