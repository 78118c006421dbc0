#pragma once

#include <csignal>
#include <string>

// The signals that end a process by default, and the temporary files they remove before it ends.
namespace vornix::cli
{

/** Registers the file name in the folder open as folderFd for removal when a signal whose default action
 *  ends the process comes (every such signal but SIGKILL and the faults a program raises itself: SIGSEGV,
 *  SIGBUS, SIGILL, SIGFPE, SIGTRAP, SIGSYS); folderFd stays open while the slot is registered. Removing it
 *  relative to the folder works however long the folder's path is. Installs the handlers the first time; a
 *  signal the process ignores is left ignored, and a handler the program installed itself is called in place
 *  of the cleanup. Returns the slot, or -1 if none is free or name is longer than a file name can be. */
int RegisterCleanup(int folderFd, const std::string& name);
void UnregisterCleanup(int slot);

/** Holds the stop signals back from the calling thread while it lives; one that comes meanwhile waits.
 *  Keep() leaves them held back for the rest of the process: the run can no longer be stopped, and a signal
 *  that came ends nothing. */
class StopSignalBlock
{
public:
  StopSignalBlock();
  ~StopSignalBlock();
  StopSignalBlock(const StopSignalBlock&) = delete;
  StopSignalBlock& operator=(const StopSignalBlock&) = delete;

  void Keep() { mKept = true; }

private:
  sigset_t mPrevious;
  bool mKept = false;
};

} // namespace vornix::cli
