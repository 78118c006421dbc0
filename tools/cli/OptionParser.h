#pragma once

#include <functional>
#include <string>
#include <vector>

// The one command-line parser of vornix-render and vornix-host.
namespace vornix::cli
{

/** Reads arguments in order: a declared flag, a declared option with its value (the next argument), or a
 *  positional argument; anything else that starts with '-' (besides "-" itself) is an unknown option. Each
 *  option's handler runs as its argument is read, so the first bad argument is the one reported. Messages:
 *  "NAME needs a value", "unknown option 'ARG'", or whatever a handler sets. */
class OptionParser
{
public:
  /** Takes an argument's text; false with error set to refuse it. */
  using Handler = std::function<bool(const std::string& text, std::string& error)>;

  void AddFlag(const std::string& name, bool& target);
  /** Declares -h and --help: either sets target and ends the parse with success, the arguments after it
   *  unread and the positional arguments not counted. */
  void AddHelp(bool& target) { mHelp = &target; }
  void AddOption(const std::string& name, Handler handler);
  /** The option's value is stored in target (the last one given wins). */
  void AddOption(const std::string& name, std::string& target);
  /** Every value of a repeatable option is appended to targets, in order. */
  void AddOption(const std::string& name, std::vector<std::string>& targets);
  /** Positional arguments go to handler; without one they are collected in Positional(). */
  void OnPositional(Handler handler) { mPositionalHandler = std::move(handler); }

  bool Parse(const std::vector<std::string>& args, std::string& error);
  /** Parse, then the positional arguments into targets, in order; false with error set to message unless
   * there are exactly as many. */
  bool Parse(const std::vector<std::string>& args, const std::vector<std::string*>& targets,
             const std::string& message, std::string& error);
  const std::vector<std::string>& Positional() const { return mPositional; }

private:
  struct Option
  {
    std::string mName;
    bool* mFlag = nullptr;
    Handler mHandler;
  };

  std::vector<Option> mOptions;
  Handler mPositionalHandler;
  std::vector<std::string> mPositional;
  bool* mHelp = nullptr;
};

} // namespace vornix::cli
