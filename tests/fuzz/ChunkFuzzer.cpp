// libFuzzer target: any bytes restored as the state chunk. After every restore each parameter lies within its
// range (the host's copy within 0 to 1), the editor block is kept as read, the state saved, restored and
// saved again is the same byte for byte, and a rendered block is finite. A broken check aborts the run, and
// libFuzzer keeps the input that broke it.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "AaxInstance.h"
#include "ParamIds.h"

using vornix::testing::AaxInstance;

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
  // The test support reports through GoogleTest's expectations; outside a test they throw, which aborts.
  GTEST_FLAG_SET(throw_on_failure, true);
  return 0;
}

namespace
{

/** One instance for the whole run, brought back to the state of a new one before each input: making an
 *  instance per input would spend most of the run in allocation. */
AaxInstance& FreshInstance()
{
  static AaxInstance instance;
  static const std::vector<uint8_t> newState = instance.GetChunk();
  instance.SetChunk(newState);
  instance.Plugin().ResetProcessing();
  instance.mController.Delegate().TakeEvents();
  instance.mController.TakeLatencyReports();
  return instance;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  AaxInstance& instance = FreshInstance();
  const std::vector<uint8_t> bytes(data, data + size);
  EXPECT_EQ(instance.SetChunk(bytes), AAX_SUCCESS);

  for (int i = 0; i < kNumParams; ++i)
  {
    const iplug::IParam& param = *instance.Plugin().GetParam(i);
    EXPECT_GE(param.Value(), param.GetMin()) << param.GetName();
    EXPECT_LE(param.Value(), param.GetMax()) << param.GetName();
    const double hostCopy = instance.mController.Delegate().HostValue(std::to_string(i + 1)).value_or(-1.0);
    EXPECT_TRUE(hostCopy >= 0.0 && hostCopy <= 1.0) << param.GetName() << " " << hostCopy;
  }

  // With the editor closed the three editor fields are remembered as read; a field cut short reads 0.
  const std::vector<uint8_t> saved = instance.GetChunk();
  for (size_t k = 0; k < 12; ++k)
    EXPECT_EQ(saved[k], k < size / 4 * 4 ? data[k] : 0) << "editor byte " << k;
  EXPECT_EQ(instance.SetChunk(saved), AAX_SUCCESS);
  EXPECT_EQ(instance.GetChunk(), saved);

  constexpr size_t kFrames = 128;
  std::vector<std::vector<float>> inputs(2, std::vector<float>(kFrames));
  std::vector<std::vector<float>> outputs(2, std::vector<float>(kFrames));
  for (size_t i = 0; i < kFrames; ++i)
  {
    inputs[0][i] = static_cast<float>(std::sin(0.07 * static_cast<double>(i)));
    inputs[1][i] = i % 2 == 0 ? 1.0f : -1.0f;
  }
  instance.Render(inputs, outputs);
  for (const auto& channel : outputs)
    for (size_t i = 0; i < kFrames; ++i)
      EXPECT_TRUE(std::isfinite(channel[i])) << "frame " << i << ": " << channel[i];
  return 0;
}
