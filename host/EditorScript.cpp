/*
 * Turns an editor script into a checked list of actions before any of them runs. Each line is
 * trimmed, and blank lines and # lines are skipped. The first word picks the action, and the rest
 * of the line is either split into words or kept whole as a file name. ParseEditorScript carries
 * one open flag through ParseLine, so each line is judged against the editor state that the
 * earlier lines leave. Set lines are resolved against the instance's parameters here, so a bad
 * name or value stops the whole script before it starts.
 */
#include "EditorScript.h"

#include <sstream>

#include "CommandLine.h"

namespace vornix::host
{

namespace
{

// Maps a script word to its pointer action; all five share the X Y argument form and the
// open-editor rule.
struct PointerWord
{
  const char* mWord;
  EEditorAction mAction;
};

constexpr PointerWord kPointerWords[] = {
    {"move", EEditorAction::kMove}, {"down", EEditorAction::kDown},   {"drag", EEditorAction::kDrag},
    {"up", EEditorAction::kUp},     {"click", EEditorAction::kClick},
};

// Newline is not counted as blank because std::getline has already removed it from each line.
bool IsBlank(char c)
{
  return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

std::string Trim(const std::string& text)
{
  size_t begin = 0, end = text.size();
  while (begin < end && IsBlank(text[begin]))
    ++begin;
  while (end > begin && IsBlank(text[end - 1]))
    --end;
  return text.substr(begin, end - begin);
}

/** Splits off the first word of text; text keeps the rest, trimmed. */
std::string TakeWord(std::string& text)
{
  // The text is expected to start with a non-blank character (callers pass trimmed text); on empty
  // text the word is empty and text stays empty.
  size_t end = 0;
  while (end < text.size() && !IsBlank(text[end]))
    ++end;
  std::string word = text.substr(0, end);
  text = Trim(text.substr(end));
  return word;
}

std::vector<std::string> Words(std::string text)
{
  std::vector<std::string> words;
  while (!text.empty())
    words.push_back(TakeWord(text));
  return words;
}

bool ParseCoordinate(const std::string& text, int& value)
{
  // Parsed as long long first, so a value beyond int is refused rather than narrowed; for example,
  // 2000000 fails the range check instead of wrapping.
  long long parsed = 0;
  if (!vornix::cli::ParseInteger(text, parsed) || parsed < -kMaxCoordinate || parsed > kMaxCoordinate)
    return false;
  value = static_cast<int>(parsed);
  return true;
}

/** Parses one line that is neither blank nor a comment; false with error set (without the line number). */
bool ParseLine(std::string line, const HostInstance& instance, const PluginParameters& parameters, bool& open,
               EditorAction& action, std::string& error)
{
  const std::string word = TakeWord(line);
  // The argument check comes before the open check, so "click 5" while the editor is closed
  // reports the missing Y.
  for (const PointerWord& pointer : kPointerWords)
  {
    if (word != pointer.mWord)
      continue;
    const std::vector<std::string> args = Words(line);
    if (args.size() != 2 || !ParseCoordinate(args[0], action.mX) || !ParseCoordinate(args[1], action.mY))
    {
      error = word + " expects X Y, whole numbers of window pixels from " + std::to_string(-kMaxCoordinate) +
              " to " + std::to_string(kMaxCoordinate) + ", got '" + line + "'";
      return false;
    }
    if (!open)
    {
      error = word + " while the editor is closed";
      return false;
    }
    action.mAction = pointer.mAction;
    return true;
  }

  if (word == "set")
  {
    const std::vector<std::string> args = Words(line);
    if (args.size() != 2)
    {
      error = "set expects NAME VALUE, got '" + line + "'";
      return false;
    }
    action.mAction = EEditorAction::kSet;
    // Joined into the NAME=VALUE form that ResolveChange takes. A value containing a space, such
    // as "set gain 3 dB", splits into three words and is refused above.
    return ResolveChange(args[0] + "=" + args[1], false, instance, parameters, action.mChange, error);
  }
  if (word == "idle")
  {
    const std::vector<std::string> args = Words(line);
    if (args.size() != 1 || !vornix::cli::ParseInteger(args[0], action.mMilliseconds) ||
        action.mMilliseconds < 0 || action.mMilliseconds > kMaxIdleMs)
    {
      error = "idle expects MS, a whole number of milliseconds from 0 to " + std::to_string(kMaxIdleMs) +
              ", got '" + line + "'";
      return false;
    }
    action.mAction = EEditorAction::kIdle;
    return true;
  }
  if (word == "close" || word == "open" || word == "state")
  {
    // Anything after close, open or state is an error, so "state now" is refused rather than read
    // as state.
    if (!line.empty())
    {
      error = word + " takes nothing after it, got '" + line + "'";
      return false;
    }
    if (word == "state")
    {
      action.mAction = EEditorAction::kState;
      return true;
    }
    const bool opening = word == "open";
    if (open == opening)
    {
      error = word + std::string(" while the editor is ") + (open ? "open" : "closed");
      return false;
    }
    // The flag is changed during parsing, so later lines see the state the script will be in when
    // they run; for example, close, then click, fails on the click.
    open = opening;
    action.mAction = opening ? EEditorAction::kOpen : EEditorAction::kClose;
    return true;
  }
  if (word == "chunk")
  {
    // TakeWord leaves the rest trimmed, so "chunk save my file.bin" gives the path "my file.bin".
    // Unlike screenshot, a chunk action does not need the editor open.
    const std::string direction = TakeWord(line);
    if ((direction != "save" && direction != "load") || line.empty())
    {
      error = "chunk expects save FILE or load FILE";
      return false;
    }
    action.mAction = direction == "save" ? EEditorAction::kChunkSave : EEditorAction::kChunkLoad;
    action.mPath = line;
    return true;
  }
  if (word == "screenshot")
  {
    if (line.empty())
    {
      error = "screenshot expects FILE";
      return false;
    }
    if (!open)
    {
      error = "screenshot while the editor is closed";
      return false;
    }
    action.mAction = EEditorAction::kScreenshot;
    action.mPath = line;
    return true;
  }
  error = "unknown action '" + word + "'";
  return false;
}

} // namespace

bool ParseEditorScript(const std::string& script, const HostInstance& instance,
                       const PluginParameters& parameters, std::vector<EditorAction>& actions,
                       bool& openAtEnd, std::string& error)
{
  actions.clear();
  // The editor is open when the script begins, matching the header's contract.
  bool open = true;
  std::istringstream lines(script);
  int number = 0;
  for (std::string line; std::getline(lines, line);)
  {
    // Counted before the skip, so the numbers in errors and in mLine match the file's own lines,
    // including blank and comment lines.
    ++number;
    line = Trim(line);
    if (line.empty() || line[0] == '#')
      continue;
    EditorAction action;
    action.mLine = number;
    if (!ParseLine(line, instance, parameters, open, action, error))
    {
      error = "script line " + std::to_string(number) + ": " + error;
      // Actions may already hold the earlier lines; the false return, not an empty list, says that
      // nothing is to run.
      return false;
    }
    actions.push_back(action);
  }
  openAtEnd = open;
  return true;
}

} // namespace vornix::host
