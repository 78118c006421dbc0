/*
 * Matches each argument in order against the declared flags and options, calling handlers as it
 * goes. The parser keeps pointers and references to its targets, so every target must outlive the
 * last Parse. The second Parse runs the first, then checks the positional count.
 */
#include "OptionParser.h"

namespace vornix::cli
{

void OptionParser::AddFlag(const std::string& name, bool& target)
{
  mOptions.push_back({name, &target, nullptr});
}

void OptionParser::AddOption(const std::string& name, Handler handler)
{
  mOptions.push_back({name, nullptr, std::move(handler)});
}

void OptionParser::AddOption(const std::string& name, std::string& target)
{
  AddOption(name,
            [&target](const std::string& text, std::string&)
            {
              target = text;
              return true;
            });
}

void OptionParser::AddOption(const std::string& name, std::vector<std::string>& targets)
{
  AddOption(name,
            [&targets](const std::string& text, std::string&)
            {
              targets.push_back(text);
              return true;
            });
}

bool OptionParser::Parse(const std::vector<std::string>& args, std::string& error)
{
  // Cleared so that a parser run twice counts only this run's positional arguments.
  mPositional.clear();
  for (size_t i = 0; i < args.size(); ++i)
  {
    const std::string& arg = args[i];
    // Help is checked before the declared options, so -h and --help win even if they are also
    // declared as option names.
    if (mHelp && (arg == "-h" || arg == "--help"))
    {
      *mHelp = true;
      return true;
    }
    const Option* option = nullptr;
    // There is no break, so when a name is declared twice the last declaration is used.
    for (const Option& candidate : mOptions)
      if (candidate.mName == arg)
        option = &candidate;
    if (option && option->mFlag)
      *option->mFlag = true;
    else if (option)
    {
      if (i + 1 >= args.size())
      {
        error = arg + " needs a value";
        return false;
      }
      // The value is the next argument whatever it looks like, so "--at -5" passes "-5" to the
      // handler.
      if (!option->mHandler(args[++i], error))
        return false;
    }
    else if (arg.size() > 1 && arg[0] == '-')
    {
      error = "unknown option '" + arg + "'";
      return false;
    }
    else if (mPositionalHandler)
    {
      if (!mPositionalHandler(arg, error))
        return false;
    }
    else
      mPositional.push_back(arg);
  }
  return true;
}

bool OptionParser::Parse(const std::vector<std::string>& args, const std::vector<std::string*>& targets,
                         const std::string& message, std::string& error)
{
  if (!Parse(args, error))
    return false;
  // After -h or --help the positional count is not checked, so a help request succeeds with no
  // inputs given.
  if (mHelp && *mHelp)
    return true;
  if (mPositional.size() != targets.size())
  {
    error = message;
    return false;
  }
  for (size_t i = 0; i < targets.size(); ++i)
    *targets[i] = mPositional[i];
  return true;
}

} // namespace vornix::cli
