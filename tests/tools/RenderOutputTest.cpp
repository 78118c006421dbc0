// Where vornix-render's output goes: through links, into FIFOs and descriptors it holds, and not at all when
// the run is stopped or a write fails.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <set>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>

#include "ToolRunner.h"

namespace
{

using vornix::testing::MakeSoxFile;
using vornix::testing::ReadAudio;
using vornix::testing::ReadTextFile;
using vornix::testing::RunTool;
using vornix::testing::ShellQuote;
using vornix::testing::SpawnTool;
using vornix::testing::TempDir;
using vornix::testing::WaitStatus;
namespace fs = std::filesystem;

const std::string kRender = VORNIX_RENDER_PATH;

bool NameContains(const fs::path& dir, const std::string& part)
{
  for (const auto& entry : fs::directory_iterator(dir))
    if (entry.path().filename().string().find(part) != std::string::npos)
      return true;
  return false;
}

class RenderOutputTest : public ::testing::Test
{
protected:
  void SetUp() override { ASSERT_TRUE(MakeSoxFile(mIn, 48000, 2, "synth 2000s sine 440")); }

  TempDir mDir;
  std::string mIn = mDir / "in.wav";
};

TEST_F(RenderOutputTest, ALinkToAFileKeepsTheLinkAndTheFileItNamesGetsTheOutput)
{
  fs::create_directory(mDir.Path() / "real");
  const std::string target = mDir / "real/target.wav", link = mDir / "link.wav";
  ASSERT_TRUE(MakeSoxFile(target, 8000, 1, "synth 10s sine 100"));
  fs::create_symlink("real/target.wav", link);
  const auto result = RunTool(kRender, {mIn, link}, mDir.Path());
  ASSERT_EQ(result.mExitCode, 0) << result.mStderr;
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(fs::read_symlink(link), "real/target.wav");
  EXPECT_EQ(ReadAudio(target).mFrames, 2000);
  EXPECT_FALSE(NameContains(mDir.Path() / "real", "partial"));
  EXPECT_FALSE(NameContains(mDir.Path(), "partial"));
}

TEST_F(RenderOutputTest, AFifoOrALinkToOneIsWrittenDirectly)
{
  const std::string fifo = mDir / "fifo", captured = mDir / "captured.wav";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  fs::create_symlink("fifo", mDir / "fifo-link");
  for (const std::string& out : {fifo, mDir / "fifo-link"})
  {
    SCOPED_TRACE(out);
    // A reader takes what comes through the FIFO; the timeout ends it if nothing ever comes.
    const std::string script = "timeout 30 cat " + ShellQuote(fifo) + " >" + ShellQuote(captured) + " & " +
                               ShellQuote(kRender) + " " + ShellQuote(mIn) + " " + ShellQuote(out) +
                               "; status=$?; wait; exit $status";
    const auto result = RunTool("sh", {"-c", script}, mDir.Path());
    ASSERT_EQ(result.mExitCode, 0) << result.mStderr;
    EXPECT_EQ(fs::status(fifo).type(), fs::file_type::fifo);
    EXPECT_EQ(ReadAudio(captured).mFrames, 2000);
  }
  // Standard output that is a pipe, named through /dev/stdout, a link to a link to the pipe.
  const std::string script =
      ShellQuote(kRender) + " " + ShellQuote(mIn) + " /dev/stdout | cat >" + ShellQuote(captured);
  const auto result = RunTool("sh", {"-c", script}, mDir.Path());
  ASSERT_EQ(result.mExitCode, 0) << result.mStderr;
  EXPECT_TRUE(fs::is_symlink("/dev/stdout"));
  EXPECT_EQ(ReadAudio(captured).mFrames, 2000);
}

/** The names in dir, but those in kept. */
std::set<std::string> NamesBut(const fs::path& dir, const std::set<std::string>& kept)
{
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir))
    if (!kept.count(entry.path().filename().string()))
      names.insert(entry.path().filename().string());
  return names;
}

ino_t Inode(const std::string& path)
{
  struct stat status;
  return stat(path.c_str(), &status) == 0 ? status.st_ino : 0;
}

/** Whether the process holds open a file in dir other than skip: the output it writes. */
bool WritesInto(pid_t pid, const fs::path& dir, const std::string& skip)
{
  std::error_code ignored;
  for (const auto& entry : fs::directory_iterator("/proc/" + std::to_string(pid) + "/fd", ignored))
  {
    const std::string target = fs::read_symlink(entry.path(), ignored).string();
    if (target.rfind(dir.string() + "/", 0) == 0 && target != skip)
      return true;
  }
  return false;
}

TEST_F(RenderOutputTest, EveryStopSignalLeavesThePathAsItWas)
{
  const std::string in = mDir / "long.wav", out = mDir / "out.wav";
  ASSERT_TRUE(MakeSoxFile(in, 48000, 2, "synth 120 sine 440"));
  const rlimit noCore{0, 0};
  setrlimit(RLIMIT_CORE, &noCore);
  for (int stopSignal : {SIGTERM, SIGINT, SIGHUP, SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM, SIGVTALRM, SIGPROF})
  {
    SCOPED_TRACE(strsignal(stopSignal));
    std::ofstream(out) << "old";
    const pid_t pid = SpawnTool({kRender, "--set", "Oversampling=1", in, out});
    ASSERT_GT(pid, 0);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!WritesInto(pid, mDir.Path(), in) && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    EXPECT_TRUE(WritesInto(pid, mDir.Path(), in)) << "the render writes its output while it runs";
    kill(pid, stopSignal);
    const int status = WaitStatus(pid);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == stopSignal) << status;
    EXPECT_EQ(ReadTextFile(out), "old");
    EXPECT_EQ(NamesBut(mDir.Path(), {"in.wav", "long.wav", "out.wav"}), std::set<std::string>{});
  }
}

TEST_F(RenderOutputTest, WhereNoUnnamedFileCanBeMadeANamedOneDoesAsWell)
{
  const std::string in = mDir / "long.wav", out = mDir / "out.wav";
  ASSERT_TRUE(MakeSoxFile(in, 48000, 2, "synth 120 sine 440"));
  // Runs the render in a shell that sets the umask and preloads the stand-in file system.
  const auto command = [&](const std::string& mask, const std::string& path) -> std::vector<std::string>
  {
    return {"/bin/sh",
            "-c",
            "umask " + mask +
                "; ASAN_OPTIONS=\"${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0\" "
                "LD_PRELOAD=" +
                ShellQuote(NO_TMPFILE_PRELOAD_PATH) + " exec \"$0\" --block 4096 \"$1\" \"$2\"",
            kRender,
            mIn,
            path};
  };
  const auto run = [&](const std::vector<std::string>& args)
  {
    const pid_t pid = SpawnTool(args);
    return pid > 0 ? WaitStatus(pid) : -1;
  };
  const auto mode = [](const std::string& path)
  {
    struct stat status;
    return stat(path.c_str(), &status) == 0 ? status.st_mode & 07777 : 0;
  };
  const std::set<std::string> kept = {"in.wav", "long.wav", "out.wav"};

  EXPECT_EQ(run(command("027", out)), 0);
  EXPECT_EQ(mode(out), 0640u);
  ASSERT_EQ(chmod(out.c_str(), 0600), 0);
  EXPECT_EQ(run(command("022", out)), 0);
  EXPECT_EQ(mode(out), 0600u);
  EXPECT_EQ(ReadAudio(out).mFrames, 2000);
  const std::string longest(NAME_MAX, 'n');
  EXPECT_EQ(run(command("022", mDir / longest)), 0);
  EXPECT_TRUE(fs::exists(mDir / longest));
  fs::remove(mDir / longest);
  EXPECT_EQ(NamesBut(mDir.Path(), kept), std::set<std::string>{});

  // A stop signal removes the named file; while the render runs, it is the only new name. Also in a folder
  // whose path leaves no room for the file's name within PATH_MAX.
  std::string deep = mDir / "deep";
  while (deep.size() < PATH_MAX - 16)
    deep += "/" + std::string(std::min<size_t>(200, PATH_MAX - 17 - deep.size()), 'd');
  fs::create_directories(deep);
  ASSERT_GE(deep.size() + std::strlen("/.vornix-12345678"), static_cast<size_t>(PATH_MAX));
  const struct
  {
    std::string mFolder;
    std::set<std::string> mKept;
  } folders[] = {{mDir.Path().string(), {"in.wav", "long.wav", "out.wav", "deep"}}, {deep, {"out.wav"}}};
  for (const auto& folder : folders)
    for (int stopSignal : {SIGHUP, SIGTERM})
    {
      SCOPED_TRACE(std::to_string(folder.mFolder.size()) + " " + strsignal(stopSignal));
      const std::string stoppedOut = folder.mFolder + "/out.wav";
      std::vector<std::string> stopped = command("022", stoppedOut);
      stopped[4] = in;
      std::ofstream(stoppedOut) << "old";
      const pid_t pid = SpawnTool(stopped);
      ASSERT_GT(pid, 0);
      const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
      while (NamesBut(folder.mFolder, folder.mKept).empty() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      const std::set<std::string> during = NamesBut(folder.mFolder, folder.mKept);
      ASSERT_EQ(during.size(), 1u);
      EXPECT_LT(during.begin()->size(), 20u) << *during.begin();
      kill(pid, stopSignal);
      const int status = WaitStatus(pid);
      EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == stopSignal) << status;
      EXPECT_EQ(ReadTextFile(stoppedOut), "old");
      const std::set<std::string> left = NamesBut(folder.mFolder, folder.mKept);
      EXPECT_EQ(left, std::set<std::string>{});
      // A name the run left behind is removed relative to its folder, as its full path may be too long.
      const int folderFd = open(folder.mFolder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
      for (const std::string& name : left)
        unlinkat(folderFd, name.c_str(), 0);
      close(folderFd);
    }
}

TEST_F(RenderOutputTest, AFailedWriteSaysWhatAndWhyAndLeavesNothing)
{
  const std::string in = mDir / "long.wav", out = mDir / "out.wav";
  ASSERT_TRUE(MakeSoxFile(in, 48000, 2, "synth 5 sine 440"));
  std::ofstream(mDir / "file") << "a file";
  // Each script runs the render and prints its exit status on standard error.
  const std::string render = ShellQuote(kRender) + " " + ShellQuote(in) + " ";
  const std::string status = "; echo exit $? >&2";
  const struct
  {
    std::string mScript;
    std::string mLine;
  } cases[] = {
      {render + ShellQuote(mDir / "no/such/out.wav") + status,
       "cannot write in folder '" + mDir / "no/such" + "': No such file or directory"},
      {render + ShellQuote(mDir / "file/out.wav") + status,
       "cannot write in folder '" + mDir / "file" + "': Not a directory"},
      {"ulimit -f 100; " + render + ShellQuote(out) + status, "cannot write '" + out + "': File too large"},
      // The reader of the output pipe is gone long before the run has written all of it.
      {"(" + render + "-" + status + ") | :", "cannot write '-': Broken pipe"},
      // A standard descriptor closed at the start is held by a placeholder that takes no output.
      {render + "/dev/stdout >&-" + status, "cannot write '/dev/stdout': Bad file descriptor"},
      {render + "/dev/stdin <&-" + status, "cannot write '/dev/stdin': Bad file descriptor"},
      {render + "/dev/fd/0 <&-" + status, "cannot write '/dev/fd/0': Bad file descriptor"},
      {render + "/proc/self/fd/0 <&-" + status, "cannot write '/proc/self/fd/0': Bad file descriptor"},
  };
  for (const auto& c : cases)
  {
    SCOPED_TRACE(c.mScript);
    const auto result = RunTool("sh", {"-c", c.mScript}, mDir.Path());
    const std::vector<std::string> lines = result.StderrLines();
    ASSERT_GE(lines.size(), 2u) << result.mStderr;
    EXPECT_EQ(lines[0], "vornix-render: " + c.mLine);
    EXPECT_EQ(lines[1], "exit 1");
    EXPECT_EQ(NamesBut(mDir.Path(), {"in.wav", "long.wav", "file", "stdout.txt", "stderr.txt"}),
              std::set<std::string>{});
  }
}

TEST_F(RenderOutputTest, DescriptorsTheRunHoldsAreWrittenWhereTheyStand)
{
  const std::string reference = mDir / "reference.wav", log = mDir / "log";
  ASSERT_EQ(RunTool(kRender, {mIn, reference}, mDir.Path()).mExitCode, 0);
  const std::string rendered = ReadTextFile(reference);
  const std::string render = ShellQuote(kRender) + " " + ShellQuote(mIn) + " ";
  // Standard output or descriptor 3, by any of their names, appends to the log, which keeps what it held. The
  // shell's process id ($$) becomes the render's.
  for (const std::string out :
       {"-", "/dev/stdout", "/dev/fd/1", "/proc/self/fd/1", "/dev/fd/3", "/proc/thread-self/fd/1",
        "/dev/fd//1", "/dev/./fd/3", "/proc/$$/fd/1", "/proc/self/task/$$/fd/3", "/dev/fd/../fd/1"})
  {
    SCOPED_TRACE(out);
    std::ofstream(log) << "held\n";
    const ino_t inode = Inode(log);
    const auto result =
        RunTool("sh", {"-c", "exec " + render + out + " >>" + ShellQuote(log) + " 3>>" + ShellQuote(log)},
                mDir.Path());
    ASSERT_EQ(result.mExitCode, 0) << result.mStderr;
    EXPECT_EQ(ReadTextFile(log), "held\n" + rendered);
    EXPECT_EQ(Inode(log), inode);
    EXPECT_EQ(NamesBut(mDir.Path(), {"in.wav", "reference.wav", "log", "stdout.txt", "stderr.txt"}),
              std::set<std::string>{});
  }
  // A descriptor to a file that was deleted writes to that file, and no new one appears.
  const auto result = RunTool(
      "sh", {"-c", "exec 3>" + ShellQuote(log) + "; rm " + ShellQuote(log) + "; " + render + "/dev/fd/3"},
      mDir.Path());
  EXPECT_EQ(result.mExitCode, 0) << result.mStderr;
  EXPECT_EQ(NamesBut(mDir.Path(), {"in.wav", "reference.wav", "stdout.txt", "stderr.txt"}),
            std::set<std::string>{});
}

TEST_F(RenderOutputTest, ARunRemovesNoNameItDidNotMake)
{
  const std::string in = mDir / "long.wav", out = mDir / "out.wav";
  ASSERT_TRUE(MakeSoxFile(in, 48000, 2, "synth 3 sine 440"));
  // The shell's process id becomes the render's: a file of the name a temporary file could take is left
  // alone.
  const auto decoy = RunTool(
      "sh", {"-c", "echo mine >\"$1.partial-$$\"; exec \"$0\" \"$2\" \"$1\"", kRender, out, in}, mDir.Path());
  ASSERT_EQ(decoy.mExitCode, 0) << decoy.mStderr;
  const std::set<std::string> left =
      NamesBut(mDir.Path(), {"in.wav", "long.wav", "out.wav", "stdout.txt", "stderr.txt"});
  ASSERT_EQ(left.size(), 1u);
  EXPECT_EQ(ReadTextFile(mDir / *left.begin()), "mine\n");
  fs::remove(mDir / *left.begin());

  // Two runs of one process id (each the first process of a PID namespace) write one output at once: both
  // succeed and the output is one of their renders, whole.
  if (RunTool("unshare", {"--pid", "--fork", "true"}, mDir.Path()).mExitCode != 0)
    GTEST_SKIP() << "no PID namespace can be made here";
  const std::string first = mDir / "first.wav", second = mDir / "second.wav";
  ASSERT_EQ(RunTool(kRender, {in, first}, mDir.Path()).mExitCode, 0);
  ASSERT_EQ(RunTool(kRender, {"--set", "Vyre=80", in, second}, mDir.Path()).mExitCode, 0);
  const std::string run = "unshare --pid --fork " + ShellQuote(kRender) + " ";
  for (int trial = 0; trial < 3; ++trial)
  {
    SCOPED_TRACE(trial);
    const auto both = RunTool("sh",
                              {"-c", run + ShellQuote(in) + " " + ShellQuote(out) + " & a=$!; " + run +
                                         "--set Vyre=80 " + ShellQuote(in) + " " + ShellQuote(out) +
                                         " & b=$!; wait $a; x=$?; wait $b; echo $x $?"},
                              mDir.Path());
    EXPECT_EQ(both.mStdout, "0 0\n") << both.mStderr;
    const std::string written = ReadTextFile(out);
    EXPECT_TRUE(written == ReadTextFile(first) || written == ReadTextFile(second));
  }
}

} // namespace
