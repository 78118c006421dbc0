/*
 * Draws a one-line progress report on standard error, only when that is a terminal, at most once
 * every 200 ms. Each line starts with a carriage return so it overwrites the last, and Clear
 * erases it.
 */
#include "Progress.h"

#include <cstdio>
#include <unistd.h>

namespace vornix::cli
{

namespace
{

constexpr auto kRedrawInterval = std::chrono::milliseconds(200);

} // namespace

Progress::Progress(const std::string& tool, long long totalFrames, int sampleRate)
  : mEnabled(isatty(STDERR_FILENO) == 1)
  , mTool(tool)
  , mTotalFrames(totalFrames)
  , mSampleRate(sampleRate > 0 ? sampleRate : 1)
  , mLastDrawn(std::chrono::steady_clock::now())
{
}

void Progress::Update(long long frames)
{
  if (!mEnabled)
    return;
  const auto now = std::chrono::steady_clock::now();
  if (now - mLastDrawn < kRedrawInterval)
    return; // a short run shows nothing
  mLastDrawn = now;
  mShown = true;
  const long long seconds = frames / mSampleRate;
  // E.g. 1,440,000 of 2,880,000 frames at 48000 Hz prints 50% (30 of 60 s).
  if (mTotalFrames > 0)
    std::fprintf(stderr, "\r%s: %3lld%% (%lld of %lld s)", mTool.c_str(), frames * 100 / mTotalFrames,
                 seconds, mTotalFrames / mSampleRate);
  else
    std::fprintf(stderr, "\r%s: %lld s", mTool.c_str(), seconds);
}

void Progress::Clear()
{
  if (!mShown)
    return;
  std::fputs("\r\033[K", stderr);
  mShown = false;
}

} // namespace vornix::cli
