#pragma once

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <pty.h>
#include <signal.h>
#include <sndfile.h>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "AudioFile.h"

// Runs the project's command-line tools from tests and collects what they print and write.
namespace vornix::testing
{

struct RunResult
{
  int mExitCode = -1;
  std::string mStdout;
  std::string mStderr;

  std::vector<std::string> StderrLines() const
  {
    std::vector<std::string> lines;
    std::istringstream stream(mStderr);
    for (std::string line; std::getline(stream, line);)
      lines.push_back(line);
    return lines;
  }
};

inline std::string ShellQuote(const std::string& text)
{
  std::string quoted = "'";
  for (char c : text)
    quoted += (c == '\'') ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

inline std::string ReadTextFile(const std::filesystem::path& path)
{
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

/** Runs program with args; stdout and stderr are captured through files in workDir. Standard input is empty,
 *  or a pipe from the file stdinFrom. */
/** The parameter lines of both tools' help, as the plug-in declares the parameters. */
inline const char* const kParameterHelp = "  0  Vyre          0 to 100 %\n"
                                          "  1  Input         -24 to 24 dB\n"
                                          "  2  Output        -24 to 24 dB\n"
                                          "  3  Shape         0 to 100 %\n"
                                          "  4  Mix           0 to 100 %\n"
                                          "  5  Oversampling  0 or 1\n"
                                          "  6  Bypass        0 or 1\n";

inline RunResult RunTool(const std::string& program, const std::vector<std::string>& args,
                         const std::filesystem::path& workDir, const std::string& stdinFrom = "")
{
  std::string command = ShellQuote(program);
  for (const std::string& arg : args)
    command += " " + ShellQuote(arg);
  const auto outPath = workDir / "stdout.txt";
  const auto errPath = workDir / "stderr.txt";
  command += " >" + ShellQuote(outPath.string()) + " 2>" + ShellQuote(errPath.string());
  if (stdinFrom.empty())
    command += " </dev/null";
  else
    command = "cat " + ShellQuote(stdinFrom) + " | " + command;
  const int status = std::system(command.c_str());
  RunResult result;
  result.mExitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  result.mStdout = ReadTextFile(outPath);
  result.mStderr = ReadTextFile(errPath);
  return result;
}

/** Starts args (the program first, found on the PATH when it has no slash) with every signal at its default
 *  action and none blocked, standard output and error on the given descriptors and standard input on stdinFd
 *  (-1: /dev/null); returns its process id, or -1. */
inline pid_t SpawnTool(const std::vector<std::string>& args, int stdoutFd = -1, int stderrFd = -1,
                       int stdinFd = -1)
{
  std::vector<char*> argv;
  for (const std::string& arg : args)
    argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  const int targets[3] = {0, 1, 2}, sources[3] = {stdinFd, stdoutFd, stderrFd};
  for (int i = 0; i < 3; ++i)
    if (sources[i] < 0)
      posix_spawn_file_actions_addopen(&files, targets[i], "/dev/null", i == 0 ? O_RDONLY : O_WRONLY, 0);
    else
      posix_spawn_file_actions_adddup2(&files, sources[i], targets[i]);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t all, none;
  sigfillset(&all);
  sigemptyset(&none);
  posix_spawnattr_setsigdefault(&attributes, &all);
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
  pid_t pid = -1;
  if (posix_spawnp(&pid, argv[0], &files, &attributes, argv.data(), environ) != 0)
    pid = -1;
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&files);
  return pid;
}

/** Waits for pid to end and returns its wait status. */
inline int WaitStatus(pid_t pid)
{
  int status = -1;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR)
    ;
  return status;
}

/** Runs args (the program first) on a new terminal, its standard input, output and error; result.mStdout
 *  holds what the terminal showed. False with error set when no pseudo-terminal can be opened. Link util for
 *  forkpty. */
inline bool RunOnTerminal(const std::vector<std::string>& args, RunResult& result, std::string& error)
{
  result = RunResult();
  int terminal = -1;
  const pid_t pid = forkpty(&terminal, nullptr, nullptr, nullptr);
  if (pid < 0)
  {
    error = std::string("cannot open a pseudo-terminal: ") + std::strerror(errno);
    return false;
  }
  if (pid == 0)
  {
    std::vector<char*> argv;
    for (const std::string& arg : args)
      argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(127);
  }
  char buffer[4096];
  for (ssize_t n; (n = read(terminal, buffer, sizeof(buffer))) > 0;)
    result.mStdout.append(buffer, static_cast<size_t>(n));
  int status = 0;
  if (waitpid(pid, &status, 0) == pid && WIFEXITED(status))
    result.mExitCode = WEXITSTATUS(status);
  close(terminal);
  return true;
}

/** A fresh folder under the system's temporary folder, removed at the end of the test. */
class TempDir
{
public:
  TempDir()
  {
    std::string pattern = (std::filesystem::temp_directory_path() / "vornix-test-XXXXXX").string();
    mPath = mkdtemp(pattern.data());
  }
  ~TempDir()
  {
    std::error_code ignored;
    std::filesystem::remove_all(mPath, ignored);
  }
  const std::filesystem::path& Path() const { return mPath; }
  std::string operator/(const std::string& name) const { return (mPath / name).string(); }

private:
  std::filesystem::path mPath;
};

/** An audio file a tool wrote; a file that cannot be read fails the test. */
/** Writes frames frames of noise (noise, so that no encoder shrinks it to nothing) of the given peak to path,
 *  as libsndfile writes them in format; false where libsndfile cannot. */
inline bool WriteNoise(const std::string& path, int format, int channels, int frames, int sampleRate,
                       double peak)
{
  SF_INFO info{};
  info.samplerate = sampleRate;
  info.channels = channels;
  info.format = format;
  SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
  EXPECT_NE(file, nullptr) << path << ": " << sf_strerror(nullptr);
  if (!file)
    return false;
  std::vector<double> samples(static_cast<size_t>(frames) * static_cast<size_t>(channels));
  uint32_t noise = 1;
  for (double& sample : samples)
    sample = static_cast<int32_t>(noise = noise * 1664525u + 1013904223u) * (peak / 2147483648.0);
  sf_writef_double(file, samples.data(), frames);
  sf_close(file);
  return true;
}

inline vornix::cli::AudioData ReadAudio(const std::string& path)
{
  vornix::cli::AudioData audio;
  std::string error;
  EXPECT_TRUE(vornix::cli::ReadAudioFile(path, audio, error)) << error;
  return audio;
}

/** Makes a test signal with sox; returns false if sox failed. */
inline bool MakeSoxFile(const std::string& path, int rate, int channels, const std::string& synth)
{
  const std::string command = "sox -n -r " + std::to_string(rate) + " -c " + std::to_string(channels) +
                              " -b 24 " + ShellQuote(path) + " " + synth + " 2>/dev/null";
  return std::system(command.c_str()) == 0;
}

} // namespace vornix::testing
