#pragma once

#include <algorithm>
#include <string>
#include <vector>

// How the render commands walk a file: blocks on a fixed grid, split where a timed parameter change falls.
namespace vornix::cli
{

/** False with error set when a timed change's frame lies beyond the file's numFrames. */
bool TimedFrameInFile(long long frame, long long numFrames, std::string& error);

/** Puts timed changes (anything with an mFrame) in frame order; changes at one frame keep the order given. */
template <typename TimedChange>
void SortByFrame(std::vector<TimedChange>& changes)
{
  std::stable_sort(changes.begin(), changes.end(),
                   [](const TimedChange& a, const TimedChange& b) { return a.mFrame < b.mFrame; });
}

/** Walks frames [0, numFrames) in blocks that keep their grid of blockSize frames; a timed change splits the
 *  block it falls in. Before each block, apply(change) is called for every change of timed (in frame order)
 *  at or before the block's first frame; then render(frame, end) for the block [frame, end). Stops at, and
 *  returns, the first false either gives. */
template <typename TimedChange, typename Apply, typename Render>
bool RenderInBlocks(long long numFrames, long long blockSize, const std::vector<TimedChange>& timed,
                    Apply&& apply, Render&& render)
{
  size_t nextTimed = 0;
  long long frame = 0;
  while (frame < numFrames)
  {
    while (nextTimed < timed.size() && timed[nextTimed].mFrame <= frame)
      if (!apply(timed[nextTimed++]))
        return false;
    long long end = std::min(numFrames, (frame / blockSize + 1) * blockSize);
    if (nextTimed < timed.size())
      end = std::min(end, timed[nextTimed].mFrame);
    if (!render(frame, end))
      return false;
    frame = end;
  }
  return true;
}

} // namespace vornix::cli
