// What every writer of an output (vornix-render, the host's render, chunk save and screenshot) does with the
// file it replaces, a long name, a broken standard error and a stop signal once the output is in place, and
// the host's commands whose standard output cannot be written.
#include <gtest/gtest.h>

#include <climits>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

#include "ToolRunner.h"

namespace
{

using vornix::testing::MakeSoxFile;
using vornix::testing::ReadTextFile;
using vornix::testing::RunResult;
using vornix::testing::RunTool;
using vornix::testing::SpawnTool;
using vornix::testing::TempDir;
using vornix::testing::WaitStatus;
namespace fs = std::filesystem;

const std::string kHost = VORNIX_HOST_PATH;
const std::string kRender = VORNIX_RENDER_PATH;

struct Writer
{
  const char* mName;
  std::vector<std::string> (*mArgs)(const std::string& in, const std::string& out);
};

const Writer kWriters[] = {
    {"vornix-render",
     [](const std::string& in, const std::string& out) -> std::vector<std::string> {
       return {kRender, in, out};
     }},
    {"render",
     [](const std::string& in, const std::string& out) -> std::vector<std::string> {
       return {kHost, "render", in, out};
     }},
    {"chunk save",
     [](const std::string&, const std::string& out) -> std::vector<std::string> {
       return {kHost, "chunk", "save", out};
     }},
    {"screenshot",
     [](const std::string&, const std::string& out) -> std::vector<std::string> {
       return {kHost, "editor", "--screenshot", out};
     }},
};

class HostOutputTest : public ::testing::Test
{
protected:
  void SetUp() override { ASSERT_TRUE(MakeSoxFile(mIn, 48000, 2, "synth 1 sine 440")); }

  /** Runs args under the umask mask. */
  RunResult RunWithUmask(const char* mask, const std::vector<std::string>& args)
  {
    std::vector<std::string> shell = {"-c", std::string("umask ") + mask + "; exec \"$@\"", "sh"};
    shell.insert(shell.end(), args.begin(), args.end());
    return RunTool("sh", shell, mDir.Path());
  }

  /** The names in the folder but the input and the captured output. */
  std::vector<std::string> Written() const
  {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(mDir.Path()))
    {
      const std::string name = entry.path().filename().string();
      if (name != "in.wav" && name != "stdout.txt" && name != "stderr.txt")
        names.push_back(name);
    }
    return names;
  }

  TempDir mDir;
  std::string mIn = mDir / "in.wav";
};

TEST_F(HostOutputTest, AReplacedOutputKeepsItsModeOwnerAndGroupAndANewOneFollowsTheUmask)
{
  const bool root = geteuid() == 0; // only root can give the file to another owner first
  for (const Writer& writer : kWriters)
  {
    SCOPED_TRACE(writer.mName);
    const std::string out = mDir / "out";
    fs::remove(out);
    const RunResult created = RunWithUmask("027", writer.mArgs(mIn, out));
    ASSERT_EQ(created.mExitCode, 0) << created.mStderr;
    struct stat status;
    ASSERT_EQ(stat(out.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0640u);

    ASSERT_EQ(chmod(out.c_str(), 0604), 0);
    if (root)
    {
      ASSERT_EQ(chown(out.c_str(), 4321, 8765), 0);
    }
    const RunResult replaced = RunWithUmask("022", writer.mArgs(mIn, out));
    ASSERT_EQ(replaced.mExitCode, 0) << replaced.mStderr;
    ASSERT_EQ(stat(out.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0604u);
    if (root)
    {
      EXPECT_EQ(status.st_uid, 4321u);
      EXPECT_EQ(status.st_gid, 8765u);
    }
    EXPECT_EQ(Written(), std::vector<std::string>{"out"});
  }
}

TEST_F(HostOutputTest, AnOutputNameOfTheLongestLegalLengthIsWritten)
{
  const std::string name(NAME_MAX, 'n');
  for (const Writer& writer : kWriters)
  {
    SCOPED_TRACE(writer.mName);
    fs::remove(mDir / name);
    const RunResult result = RunWithUmask("022", writer.mArgs(mIn, mDir / name));
    EXPECT_EQ(result.mExitCode, 0) << result.mStderr;
    EXPECT_EQ(Written(), std::vector<std::string>{name});
  }
}

TEST_F(HostOutputTest, ABrokenStandardErrorCostsNoOutput)
{
  // Both renders print latency lines on standard error, a pipe whose reader has gone.
  const std::string out = mDir / "out.wav";
  const std::vector<std::string> cases[] = {
      {kRender, "--set", "Oversampling=1", "--at", "40000:Oversampling=0", mIn, out},
      {kHost, "render", mIn, out, "--set", "Oversampling=1"},
  };
  for (const std::vector<std::string>& args : cases)
  {
    SCOPED_TRACE(args[0]);
    fs::remove(out);
    int broken[2];
    ASSERT_EQ(pipe(broken), 0);
    close(broken[0]);
    const pid_t pid = SpawnTool(args, -1, broken[1]);
    close(broken[1]);
    ASSERT_GT(pid, 0);
    const int status = WaitStatus(pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_EQ(vornix::testing::ReadAudio(out).mFrames, 48000);
  }
}

TEST_F(HostOutputTest, AStopSignalOnceTheOutputIsInPlaceEndsNothing)
{
  // Standard error is a full pipe, so the latency line that follows the output waits until it is read.
  const std::string out = mDir / "out.wav";
  int full[2];
  ASSERT_EQ(pipe(full), 0);
  fcntl(full[1], F_SETFL, O_NONBLOCK);
  const std::string block(4096, 'x');
  while (write(full[1], block.data(), block.size()) > 0)
    ;
  fcntl(full[1], F_SETFL, 0);
  const pid_t pid = SpawnTool({kHost, "render", mIn, out, "--set", "Oversampling=1"}, -1, full[1]);
  close(full[1]);
  ASSERT_GT(pid, 0);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!fs::exists(out) && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  ASSERT_TRUE(fs::exists(out));
  kill(pid, SIGTERM);
  std::string said;
  char buffer[4096];
  for (ssize_t n; (n = read(full[0], buffer, sizeof(buffer))) > 0;)
    said.append(buffer, static_cast<size_t>(n));
  close(full[0]);
  const int status = WaitStatus(pid);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  EXPECT_NE(said.find("latency 512 64\n"), std::string::npos);
  EXPECT_EQ(vornix::testing::ReadAudio(out).mFrames, 48000);
}

TEST_F(HostOutputTest, AStopSignalTheMomentTheOutputIsInPlaceEndsNothing)
{
  // The preload sends the tool SIGTERM as soon as the output has its name: the run has its result, and ends
  // as a success.
  const std::string out = mDir / "out";
  for (const Writer& writer : kWriters)
  {
    SCOPED_TRACE(writer.mName);
    fs::remove(out);
    std::vector<std::string> args = {
        "/bin/sh", "-c",
        "ASAN_OPTIONS=\"${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0\" "
        "LD_PRELOAD=" +
            vornix::testing::ShellQuote(STOP_ONCE_IN_PLACE_PRELOAD_PATH) + " exec \"$@\"",
        "sh"};
    const std::vector<std::string> tool = writer.mArgs(mIn, out);
    args.insert(args.end(), tool.begin(), tool.end());
    const pid_t pid = SpawnTool(args);
    ASSERT_GT(pid, 0);
    const int status = WaitStatus(pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_EQ(Written(), std::vector<std::string>{"out"});
  }
}

TEST_F(HostOutputTest, StandardOutputThatCannotBeWrittenFailsTheCommand)
{
  const std::string chunk = mDir / "chunk.bin", script = mDir / "script.txt";
  ASSERT_EQ(RunTool(kHost, {"chunk", "save", chunk}, mDir.Path()).mExitCode, 0);
  std::ofstream(script) << "state\n";
  const struct
  {
    std::string mCommand;
    std::string mLine;
  } cases[] = {
      {"describe >/dev/full", "cannot write standard output: No space left on device"},
      {"describe >&-", "cannot write standard output: Bad file descriptor"},
      {"chunk load \"$1\" >/dev/full", "cannot write standard output: No space left on device"},
      {"editor --script \"$2\" >/dev/full",
       "script line 1: cannot write standard output: No space left on device"},
  };
  for (const auto& c : cases)
  {
    SCOPED_TRACE(c.mCommand);
    const RunResult result = RunTool("sh", {"-c", "\"$0\" " + c.mCommand, kHost, chunk, script}, mDir.Path());
    EXPECT_EQ(result.mExitCode, 1);
    EXPECT_EQ(result.StderrLines(), std::vector<std::string>{"vornix-host: " + c.mLine});
  }
}

} // namespace
