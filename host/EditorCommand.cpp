#include "EditorCommand.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <memory>
#include <nlohmann/json.hpp>
#include <thread>

#include "CommandLine.h"
#include "EditorScript.h"
#include "HostDisplay.h"
#include "HostEditor.h"
#include "HostFiles.h"
#include "HostPng.h"
#include "HostReport.h"
#include "HostWindow.h"
#include "ModuleInstance.h"
#include "OptionParser.h"
#include "OutputFile.h"
#include "ParameterChanges.h"

namespace vornix::host
{

namespace
{

using nlohmann::json;
using Clock = std::chrono::steady_clock;

constexpr double kMaxScreenScale = 4.0;
constexpr auto kIdleWakeup = std::chrono::milliseconds(5);
constexpr auto kWindowWakeup = std::chrono::milliseconds(10);
constexpr size_t kMaxScriptSize = 1u << 20;
constexpr size_t kEditorBlockSize = 12;

volatile std::sig_atomic_t gStopSignal = 0;

void OnStopSignal(int)
{
  gStopSignal = 1;
}

/** SIGINT and SIGTERM end a --window session cleanly while this lives; the previous handlers come back. */
class StopSignals
{
public:
  StopSignals()
  {
    gStopSignal = 0;
    struct sigaction action
    {
    };
    action.sa_handler = &OnStopSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, &mPreviousInt);
    sigaction(SIGTERM, &action, &mPreviousTerm);
  }
  ~StopSignals()
  {
    sigaction(SIGINT, &mPreviousInt, nullptr);
    sigaction(SIGTERM, &mPreviousTerm, nullptr);
  }
  StopSignals(const StopSignals&) = delete;
  StopSignals& operator=(const StopSignals&) = delete;

private:
  struct sigaction mPreviousInt
  {
  };
  struct sigaction mPreviousTerm
  {
  };
};

struct EditorOptions
{
  std::vector<std::string> mSettings;
  std::string mChunkPath;
  double mScreenScale = 1.0;
  std::string mScriptPath;
  std::string mScreenshotPath;
  bool mWindow = false;
};

bool ParseEditorOptions(const std::vector<std::string>& args, EditorOptions& options, std::string& error)
{
  vornix::cli::OptionParser parser;
  parser.AddFlag("--window", options.mWindow);
  parser.AddOption("--set", options.mSettings);
  AddFileOption(parser, "--chunk", options.mChunkPath);
  AddFileOption(parser, "--script", options.mScriptPath);
  AddFileOption(parser, "--screenshot", options.mScreenshotPath);
  parser.AddOption("--screen-scale",
                   [&options](const std::string& text, std::string& error)
                   {
                     if (vornix::cli::ParseNumber(text, options.mScreenScale) && options.mScreenScale > 0.0 &&
                         options.mScreenScale <= kMaxScreenScale)
                       return true;
                     error = "--screen-scale must be a number above 0 and at most " +
                             std::to_string(static_cast<int>(kMaxScreenScale)) + ", got '" + text + "'";
                     return false;
                   });
  parser.OnPositional(
      [](const std::string& text, std::string& error)
      {
        error = "editor takes no file arguments, got '" + text + "'";
        return false;
      });
  return parser.Parse(args, error);
}

/** Everything a running editor session reaches. */
struct EditorSession
{
  HostInstance& mInstance;
  const PluginParameters& mParameters;
  HostNativeWindow& mWindow;
  HostEditor& mEditor;
  bool mWatchStop = false; // --window: a stop signal or the person closing the window ends the session

  bool StopRequested() const { return mWatchStop && (gStopSignal != 0 || mWindow.ScreenWindowClosed()); }
};

/** The state line: the editor block of a fresh chunk (the open editor's size in points and draw scale, else
 *  the remembered ones), the bubble as the window reads it, and the parameters as `chunk load` prints them.
 */
bool EditorState(const EditorSession& session, json& state, std::string& error)
{
  std::vector<unsigned char> chunk;
  if (!session.mInstance.SaveChunk(chunk, error))
    return false;
  if (chunk.size() < kEditorBlockSize)
  {
    error =
        "the instance wrote a chunk of " + std::to_string(chunk.size()) + " bytes, without an editor block";
    return false;
  }
  int32_t width = 0, height = 0;
  float scale = 0.0f;
  std::memcpy(&width, chunk.data(), sizeof(width));
  std::memcpy(&height, chunk.data() + 4, sizeof(height));
  std::memcpy(&scale, chunk.data() + 8, sizeof(scale));

  std::string text;
  float x = 0.0f, y = 0.0f;
  const NativeWindowHandler* handler = session.mWindow.Handler();
  const bool shown = handler && handler->GetTooltip(text, x, y);
  state = json::object();
  state["open"] = session.mEditor.IsViewOpen();
  state["width"] = width;
  state["height"] = height;
  state["scale"] = static_cast<double>(scale);
  state["bubble"] = {{"shown", shown},
                     {"text", shown ? text : std::string()},
                     {"x", shown ? static_cast<double>(x) : 0.0},
                     {"y", shown ? static_cast<double>(y) : 0.0}};
  state["parameters"] = ParametersReport(session.mInstance, session.mParameters);
  return true;
}

bool PrintState(const EditorSession& session, std::string& error)
{
  json state;
  if (!EditorState(session, state, error))
    return false;
  return PrintLine(state.dump(-1, ' ', false, json::error_handler_t::replace), error);
}

/** The last frame the editor showed, as the PNG to be written to path. */
bool TakeScreenshot(const HostNativeWindow& window, const std::string& path, std::vector<unsigned char>& png,
                    std::string& error)
{
  if (!window.HasFrame())
  {
    error = "the editor has shown no frame to write to '" + path + "'";
    return false;
  }
  return EncodeRgbaPng(path, window.FramePixels().data(), window.FrameWidth(), window.FrameHeight(), png,
                       error);
}

bool WriteScreenshot(const HostNativeWindow& window, const std::string& path, std::string& error)
{
  std::vector<unsigned char> png;
  return TakeScreenshot(window, path, png, error) &&
         vornix::cli::WriteOutputFile(path, png.data(), png.size(), error);
}

/** Runs the editor's timers for ms milliseconds, waking it every few milliseconds as a host's timer does. */
void Idle(const EditorSession& session, long long ms)
{
  const Clock::time_point end = Clock::now() + std::chrono::milliseconds(ms);
  for (;;)
  {
    session.mEditor.TimerWakeup();
    const Clock::time_point now = Clock::now();
    if (now >= end || session.StopRequested())
      return;
    std::this_thread::sleep_for(std::min<Clock::duration>(kIdleWakeup, end - now));
  }
}

bool RunAction(EditorSession& session, const EditorAction& action, std::string& error)
{
  NativeWindowHandler* handler = session.mWindow.Handler();
  switch (action.mAction)
  {
  case EEditorAction::kMove:
  case EEditorAction::kDown:
  case EEditorAction::kDrag:
  case EEditorAction::kUp:
  case EEditorAction::kClick:
    if (!handler)
    {
      error = "the editor has not attached itself to the host's window";
      return false;
    }
    if (action.mAction == EEditorAction::kMove)
      handler->OnMouseMove(action.mX, action.mY);
    else if (action.mAction == EEditorAction::kDrag)
      handler->OnMouseDrag(action.mX, action.mY);
    if (action.mAction == EEditorAction::kDown || action.mAction == EEditorAction::kClick)
      handler->OnMouseDown(action.mX, action.mY);
    if (action.mAction == EEditorAction::kUp || action.mAction == EEditorAction::kClick)
      handler->OnMouseUp(action.mX, action.mY);
    return true;
  case EEditorAction::kSet:
    return ApplyChange(session.mInstance, action.mChange, error);
  case EEditorAction::kIdle:
    Idle(session, action.mMilliseconds);
    return true;
  case EEditorAction::kClose:
    session.mEditor.CloseView();
    return true;
  case EEditorAction::kOpen:
    return session.mEditor.OpenView(error);
  case EEditorAction::kChunkSave:
  {
    std::vector<unsigned char> chunk;
    return session.mInstance.SaveChunk(chunk, error) &&
           vornix::cli::WriteOutputFile(action.mPath, chunk.data(), chunk.size(), error);
  }
  case EEditorAction::kChunkLoad:
  {
    std::vector<unsigned char> chunk;
    if (!ReadChunkFile(action.mPath, chunk, error))
      return false;
    WarnOfChunkFileSize(session.mInstance, action.mPath, chunk.size());
    return RestoreChunkFile(session.mInstance, action.mPath, chunk, error);
  }
  case EEditorAction::kScreenshot:
    return WriteScreenshot(session.mWindow, action.mPath, error);
  case EEditorAction::kState:
    return PrintState(session, error);
  }
  return true;
}

/** The screen window's session after the script: the editor's timers run until the window is closed or a
 *  stop signal comes, then the state line is printed. */
bool RunWindow(EditorSession& session, std::string& error)
{
  if (!session.StopRequested() && !session.mEditor.IsViewOpen() && !session.mEditor.OpenView(error))
    return false;
  while (!session.StopRequested())
  {
    session.mEditor.TimerWakeup();
    std::this_thread::sleep_for(kWindowWakeup);
  }
  return PrintState(session, error);
}

} // namespace

bool RunEditor(const std::vector<std::string>& args, const std::string& modulePath, std::string& error)
{
  EditorOptions options;
  if (!ParseEditorOptions(args, options, error))
    return false;
  if (options.mWindow && !DisplayReachable(error))
    return false;
  std::vector<unsigned char> chunk;
  if (!options.mChunkPath.empty() && !ReadChunkFile(options.mChunkPath, chunk, error))
    return false;
  std::string script;
  if (!options.mScriptPath.empty() &&
      !ReadLimitedFile(options.mScriptPath, kMaxScriptSize, "a script", script, error))
    return false;

  const std::unique_ptr<ModuleInstance> opened = OpenStateInstance(modulePath, error);
  if (!opened)
    return false;
  HostInstance& instance = opened->Instance();
  const PluginParameters& parameters = opened->Parameters();
  std::vector<Change> changes;
  if (!ResolveChanges(options.mSettings, instance, parameters, changes, error))
    return false;
  // The whole script is checked before anything runs, so a bad line leaves no output behind.
  std::vector<EditorAction> actions;
  bool openAtEnd = true;
  if (!ParseEditorScript(script, instance, parameters, actions, openAtEnd, error))
    return false;
  if (!options.mScreenshotPath.empty() && !openAtEnd)
  {
    error = "--screenshot needs the editor open when the script ends; the script closes it";
    return false;
  }

  // A saved state first, then the settings, then the editor.
  if (!RestoreAndApply(instance, options.mChunkPath, chunk, changes, error))
    return false;

  // Declared in teardown order: the editor goes before the window and the container it holds, and before
  // the instance whose effect parameters it holds.
  HostNativeWindow window(static_cast<float>(options.mScreenScale), options.mWindow);
  HostViewContainer container(window);
  std::unique_ptr<StopSignals> stopSignals;
  if (options.mWindow)
    stopSignals = std::make_unique<StopSignals>();
  std::vector<unsigned char> screenshot;
  const auto writeScreenshot = [&](vornix::cli::ECommit commit)
  {
    return options.mScreenshotPath.empty() ||
           vornix::cli::WriteOutputFile(options.mScreenshotPath, screenshot.data(), screenshot.size(), error,
                                        commit);
  };
  {
    std::unique_ptr<HostEditor> editor = HostEditor::Create(opened->Effect(), instance, container, error);
    if (!editor || !editor->OpenView(error))
      return false;
    EditorSession session{instance, parameters, window, *editor, options.mWindow};
    for (const EditorAction& action : actions)
    {
      if (session.StopRequested())
        break;
      if (!RunAction(session, action, error))
      {
        error = "script line " + std::to_string(action.mLine) + ": " + error;
        return false;
      }
    }
    // The frame is taken while the editor shows it. With --window the file is written at once, before the
    // window's session; else it is the run's result, written once the editor and the instance have closed,
    // as chunk save writes its chunk.
    if (!options.mScreenshotPath.empty() &&
        !TakeScreenshot(window, options.mScreenshotPath, screenshot, error))
      return false;
    if (options.mWindow && !writeScreenshot(vornix::cli::ECommit::kRunGoesOn))
      return false;
    if (options.mWindow && !RunWindow(session, error))
      return false;
    if (!editor->Close(error))
      return false;
  }
  if (!opened->Close(error))
    return false;
  return options.mWindow || writeScreenshot(vornix::cli::ECommit::kRunEnds);
}

} // namespace vornix::host
