#pragma once

#include <chrono>
#include <string>

// A progress line for long runs, on standard error when that is a terminal and never otherwise.
namespace vornix::cli
{

class Progress
{
public:
  /** totalFrames is -1 when the input's length is not known. */
  Progress(const std::string& tool, long long totalFrames, int sampleRate);
  ~Progress() { Clear(); }

  /** Shows that frames frames are done; redraws at most a few times a second. */
  void Update(long long frames);
  /** Removes the line, so that other messages start on a clean line. */
  void Clear();

private:
  bool mEnabled = false;
  bool mShown = false;
  std::string mTool;
  long long mTotalFrames = -1;
  int mSampleRate = 0;
  std::chrono::steady_clock::time_point mLastDrawn;
};

} // namespace vornix::cli
