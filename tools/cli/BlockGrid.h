#pragma once

#include <algorithm>
#include <string>
#include <vector>

// How the render commands walk a file: blocks on a fixed grid, split where a timed parameter change falls.
namespace vornix::cli
{

/** False with error set when a timed change's frame lies beyond the file's numFrames. */
bool TimedFrameInFile(long long frame, long long numFrames, std::string& error);

/** TimedFrameInFile for every change of timed. */
template <typename TimedChange>
bool TimedFramesInFile(const std::vector<TimedChange>& timed, long long numFrames, std::string& error)
{
  for (const TimedChange& change : timed)
    if (!TimedFrameInFile(change.mFrame, numFrames, error))
      return false;
  return true;
}

/** Puts timed changes (anything with an mFrame) in frame order; changes at one frame keep the order given. */
template <typename TimedChange>
void SortByFrame(std::vector<TimedChange>& changes)
{
  std::stable_sort(changes.begin(), changes.end(),
                   [](const TimedChange& a, const TimedChange& b) { return a.mFrame < b.mFrame; });
}

/** Walks an input of any length in blocks that keep their grid of blockSize frames; a timed change splits the
 *  block it falls in. For each part [frame, end): read(frame, end) gives the number of frames it got, fewer
 *  than asked only where the input ends, or -1 on failure; when it got any, apply(change) is called for every
 *  change of timed (in frame order) at or before frame, then render(frame, frame + got). Stops at the end of
 *  the input (returning true) or at the first failure any of them gives (returning false). */
template <typename TimedChange, typename Read, typename Apply, typename Render>
bool StreamInBlocks(long long blockSize, const std::vector<TimedChange>& timed, Read&& read, Apply&& apply,
                    Render&& render)
{
  size_t nextTimed = 0;
  long long frame = 0;
  for (;;)
  {
    size_t due = nextTimed;
    while (due < timed.size() && timed[due].mFrame <= frame)
      ++due;
    long long end = (frame / blockSize + 1) * blockSize;
    if (due < timed.size())
      end = std::min(end, timed[due].mFrame);
    const long long got = read(frame, end);
    if (got <= 0)
      return got == 0;
    while (nextTimed < due)
      if (!apply(timed[nextTimed++]))
        return false;
    if (!render(frame, frame + got))
      return false;
    if (frame + got < end)
      return true;
    frame += got;
  }
}

/** StreamInBlocks over frames [0, numFrames): render(frame, end) for each part. */
template <typename TimedChange, typename Apply, typename Render>
bool RenderInBlocks(long long numFrames, long long blockSize, const std::vector<TimedChange>& timed,
                    Apply&& apply, Render&& render)
{
  const auto read = [numFrames](long long frame, long long end) { return std::min(end, numFrames) - frame; };
  return StreamInBlocks(blockSize, timed, read, apply, render);
}

} // namespace vornix::cli
