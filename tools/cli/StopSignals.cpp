#include "StopSignals.h"

#include <climits>
#include <cstring>
#include <pthread.h>
#include <unistd.h>

namespace vornix::cli
{

namespace
{

// Temporary files that a stop signal removes. The handler may only use async-signal-safe calls, so the
// folders' descriptors and the names live in fixed storage that is filled with the signals blocked.
constexpr int kCleanupSlots = 16;
int gCleanupFolders[kCleanupSlots];
char gCleanupNames[kCleanupSlots][NAME_MAX + 1];
volatile sig_atomic_t gCleanupUsed[kCleanupSlots];
struct sigaction gPrevious[NSIG];
bool gHandlersInstalled = false;

// Every signal whose default action ends the process, but SIGKILL (which cannot be caught) and the faults
// that a program's own instruction raises, which must not be blocked.
constexpr int kFixedStopSignals[] = {SIGHUP,   SIGINT,    SIGQUIT, SIGABRT, SIGUSR1,
                                     SIGUSR2,  SIGPIPE,   SIGALRM, SIGTERM, SIGXCPU,
                                     SIGXFSZ,  SIGVTALRM, SIGPROF, SIGIO,   SIGPWR,
#ifdef SIGSTKFLT
                                     SIGSTKFLT
#endif
};

sigset_t StopSignalSet()
{
  sigset_t set;
  sigemptyset(&set);
  for (int signalNumber : kFixedStopSignals)
    sigaddset(&set, signalNumber);
  for (int signalNumber = SIGRTMIN; signalNumber <= SIGRTMAX; ++signalNumber)
    sigaddset(&set, signalNumber);
  return set;
}

bool IsHandlerFunction(const struct sigaction& action)
{
  if (action.sa_flags & SA_SIGINFO)
    return action.sa_sigaction != nullptr;
  return action.sa_handler != SIG_DFL && action.sa_handler != SIG_IGN;
}

void OnStopSignal(int signalNumber, siginfo_t* info, void* context)
{
  const struct sigaction& previous = gPrevious[signalNumber];
  // A program that handles the signal itself goes on running and cleans up through its own paths.
  if (IsHandlerFunction(previous))
  {
    if (previous.sa_flags & SA_SIGINFO)
      previous.sa_sigaction(signalNumber, info, context);
    else
      previous.sa_handler(signalNumber);
    return;
  }
  for (int i = 0; i < kCleanupSlots; ++i)
    if (gCleanupUsed[i])
      unlinkat(gCleanupFolders[i], gCleanupNames[i], 0);
  signal(signalNumber, SIG_DFL);
  raise(signalNumber);
}

void InstallHandler(int signalNumber, const sigset_t& stopSignals)
{
  struct sigaction& previous = gPrevious[signalNumber];
  sigaction(signalNumber, nullptr, &previous);
  if (!(previous.sa_flags & SA_SIGINFO) && previous.sa_handler == SIG_IGN)
    return; // an ignored signal ends nothing
  struct sigaction action;
  std::memset(&action, 0, sizeof(action));
  action.sa_sigaction = &OnStopSignal;
  action.sa_flags = SA_SIGINFO | (previous.sa_flags & SA_RESTART);
  action.sa_mask = stopSignals; // a second signal waits until the first one's cleanup is done
  sigaction(signalNumber, &action, nullptr);
}

} // namespace

StopSignalBlock::StopSignalBlock()
{
  const sigset_t stopSignals = StopSignalSet();
  pthread_sigmask(SIG_BLOCK, &stopSignals, &mPrevious);
}

StopSignalBlock::~StopSignalBlock()
{
  if (!mKept)
    pthread_sigmask(SIG_SETMASK, &mPrevious, nullptr);
}

int RegisterCleanup(int folderFd, const std::string& name)
{
  if (name.size() > NAME_MAX)
    return -1;
  const StopSignalBlock block; // the handler never sees a half-written slot
  if (!gHandlersInstalled)
  {
    const sigset_t stopSignals = StopSignalSet();
    for (int signalNumber = 1; signalNumber < NSIG; ++signalNumber)
      if (sigismember(&stopSignals, signalNumber) == 1)
        InstallHandler(signalNumber, stopSignals);
    gHandlersInstalled = true;
  }
  for (int i = 0; i < kCleanupSlots; ++i)
    if (!gCleanupUsed[i])
    {
      gCleanupFolders[i] = folderFd;
      std::memcpy(gCleanupNames[i], name.c_str(), name.size() + 1);
      gCleanupUsed[i] = 1;
      return i;
    }
  return -1;
}

void UnregisterCleanup(int slot)
{
  if (slot < 0)
    return;
  const StopSignalBlock block;
  gCleanupUsed[slot] = 0;
}

} // namespace vornix::cli
