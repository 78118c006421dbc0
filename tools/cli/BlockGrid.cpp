/*
 * Checks that a timed change's frame lies within the file; a frame equal to numFrames is accepted,
 * as a change at the very end.
 */
#include "BlockGrid.h"

namespace vornix::cli
{

bool TimedFrameInFile(long long frame, long long numFrames, std::string& error)
{
  if (frame <= numFrames)
    return true;
  error = "--at frame " + std::to_string(frame) + " is beyond the file's " + std::to_string(numFrames) +
          " frames";
  return false;
}

} // namespace vornix::cli
