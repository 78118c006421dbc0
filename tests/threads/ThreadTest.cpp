// Audio rendered on one thread while a second thread does what a host and a user do meanwhile: parameter
// changes, state saves and restores, and the editor opened, drawn, dragged and closed. Built with
// ThreadSanitizer, a data race between the two threads fails the run.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <string>
#include <thread>
#include <vector>

#include "AaxInstance.h"
#include "IGraphics.h"
#include "ModuleEntry.h"
#include "ParamIds.h"

namespace
{

using vornix::testing::AaxInstance;
using vornix::testing::MakeChunk;

/** The host's native window, used only on the editor's thread. */
class EditorWindow : public NativeWindow
{
public:
  void SetHandler(NativeWindowHandler* handler) override { mHandler = handler; }
  void ShowFrame(const unsigned char*, int, int) override { ++mFrames; }
  float GetScreenScale() const override { return 1.0f; }
  bool WantsScreenWindow() const override { return false; }
  void OnScreenWindowClosed() override {}

  void Drag(int x0, int y0, int x1, int y1)
  {
    mHandler->OnMouseDown(x0, y0);
    mHandler->OnMouseDrag((x0 + x1) / 2, (y0 + y1) / 2);
    mHandler->OnMouseDrag(x1, y1);
    mHandler->OnMouseUp(x1, y1);
  }

  NativeWindowHandler* mHandler = nullptr;
  int mFrames = 0;
};

/** Renders blocks of changing size, a growing one among them, until told to stop. */
class AudioThread
{
public:
  explicit AudioThread(AaxInstance& instance)
    : mThread([this, &instance] { Run(instance); })
  {
  }
  ~AudioThread() { Stop(); }

  void WaitForBlocks(int count) const
  {
    while (mBlocks.load() < count)
      std::this_thread::yield();
  }
  void Stop()
  {
    mStop.store(true);
    if (mThread.joinable())
      mThread.join();
  }
  int Blocks() const { return mBlocks.load(); }
  bool AllFinite() const { return mAllFinite.load(); }

private:
  void Run(AaxInstance& instance)
  {
    const int sizes[] = {64, 1, 333, 1024, 2048, 5000, 17};
    double phase = 0.0;
    for (int block = 0; !mStop.load(); ++block)
    {
      const size_t nFrames = static_cast<size_t>(sizes[block % std::size(sizes)]);
      std::vector<std::vector<float>> inputs(2, std::vector<float>(nFrames));
      std::vector<std::vector<float>> outputs(2, std::vector<float>(nFrames));
      for (size_t i = 0; i < nFrames; ++i, phase += 0.05)
      {
        inputs[0][i] = static_cast<float>(0.8 * std::sin(phase));
        inputs[1][i] = static_cast<float>(0.5 * std::cos(phase * 1.3));
      }
      instance.Render(inputs, outputs);
      for (const auto& channel : outputs)
        for (float sample : channel)
          if (!std::isfinite(sample))
            mAllFinite.store(false);
      mBlocks.fetch_add(1);
    }
  }

  std::atomic<bool> mStop{false};
  std::atomic<int> mBlocks{0};
  std::atomic<bool> mAllFinite{true};
  std::thread mThread;
};

TEST(ThreadTest, AudioRunsWhileTheHostAndTheEditorChangeTheInstance)
{
  ModuleEntry(ModuleHandleFromAddress(reinterpret_cast<void*>(&ModuleEntry)), 1, nullptr);
  EditorWindow window; // outlives the instance, whose editor holds it while open
  AaxInstance instance;
  AudioThread audio(instance);
  audio.WaitForBlocks(1);

  auto& parameters = instance.Parameters();
  auto& plugin = instance.Plugin();
  for (int round = 0; round < 3; ++round)
  {
    SCOPED_TRACE(round);
    // Host changes of every parameter, the master bypass among them.
    for (int step = 0; step <= 8; ++step)
    {
      const double normalized = step / 8.0;
      for (int i = 0; i < kNumParams; ++i)
        parameters.SetParameterNormalizedValue(std::to_string(i + 1).c_str(), normalized);
      parameters.SetParameterNormalizedValue(kAAXMasterBypassID, step % 2 == 0 ? 0.0 : 1.0);
    }

    // State saved and restored, whole and short.
    const auto saved = instance.GetChunk();
    EXPECT_EQ(instance.SetChunk(MakeChunk(785, 206, 1.5f, {50, -6, 3, 40, 70, 1, 0})), AAX_SUCCESS);
    EXPECT_EQ(instance.SetChunk(std::vector<uint8_t>(saved.begin(), saved.begin() + 30)), AAX_SUCCESS);
    EXPECT_EQ(instance.SetChunk(saved), AAX_SUCCESS);

    // The editor opened, drawn, dragged, restored into and closed.
    plugin.OpenWindow(&window);
    ASSERT_NE(plugin.GetUI(), nullptr);
    iplug::igraphics::IGraphics& g = *plugin.GetUI();
    window.Drag(88, 80, 88, 20);     // Input knob
    window.Drag(394, 80, 394, 60);   // Vyre knob
    window.Drag(60, 180, 60, 180);   // Oversampling switch
    window.Drag(390, 160, 390, 160); // Bypass switch
    window.Drag(775, 196, 900, 240); // corner handle
    parameters.SetParameterNormalizedValue("4", 0.25);
    EXPECT_EQ(instance.SetChunk(MakeChunk(785, 206, 1.0f, {20, 3, -3, 10, 90, 0, 0})), AAX_SUCCESS);
    std::this_thread::sleep_for(
        std::chrono::milliseconds(iplug::igraphics::IGraphics::kParameterTimerMs + 5));
    g.OnTimer();
    instance.GetChunk();
    plugin.CloseWindow();
  }
  EXPECT_GT(window.mFrames, 0);

  // What the last restore set is what the state says afterwards, audio or no audio.
  const auto last = MakeChunk(785, 206, 1.0f, {60, 2, 1, 30, 80, 1, 0});
  instance.SetChunk(last);
  audio.WaitForBlocks(audio.Blocks() + 2);
  EXPECT_EQ(instance.GetChunk(), last);
  audio.Stop();
  EXPECT_TRUE(audio.AllFinite());
}

} // namespace
