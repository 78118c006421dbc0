#pragma once

#include <string>
#include <vector>

#include "HostInstance.h"
#include "ModuleInstance.h"
#include "ParameterChanges.h"

// The script of `vornix-host editor`: one action a line, checked as a whole before any of it runs.
//
//   move X Y | down X Y | drag X Y | up X Y | click X Y   pointer actions in window pixels (click: down, up)
//   set NAME VALUE                                        a change made by the host
//   idle MS                                               the editor's timers run for MS milliseconds
//   close | open                                          the host closes or opens the editor
//   chunk save FILE | chunk load FILE                     the host's get and set chunk
//   screenshot FILE                                       the last frame shown, as a PNG
//   state                                                 one line of JSON on stdout
//
// Blank lines and lines whose first non-blank character is # are skipped. FILE is the rest of the line.
namespace vornix::host
{

enum class EEditorAction
{
  kMove,
  kDown,
  kDrag,
  kUp,
  kClick,
  kSet,
  kIdle,
  kClose,
  kOpen,
  kChunkSave,
  kChunkLoad,
  kScreenshot,
  kState
};

struct EditorAction
{
  EEditorAction mAction = EEditorAction::kState;
  int mLine = 0;
  int mX = 0;
  int mY = 0;
  long long mMilliseconds = 0;
  std::string mPath;
  Change mChange;
};

constexpr long long kMaxIdleMs = 600000;
constexpr int kMaxCoordinate = 1000000;

/** Parses script against the instance's parameters. The editor is open when the script begins; an action
 *  that needs it open (pointer actions, screenshot, close) while the script has closed it, or open while it
 *  is open, is an error. openAtEnd tells whether the editor is open after the last action. On failure error
 *  reads "script line N: ..." and nothing is to run. */
bool ParseEditorScript(const std::string& script, const HostInstance& instance,
                       const PluginParameters& parameters, std::vector<EditorAction>& actions,
                       bool& openAtEnd, std::string& error);

} // namespace vornix::host
