// What every writer of an output (vornix-render, the host's render, chunk save and screenshot) does with the
// file it replaces, a long name, a broken standard error and a stop signal once the output is in place, and
// the host's commands whose standard output cannot be written.
#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <set>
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

// Paths of the two executables the tests start, given as macros; the host runs the module for
// render, chunk save and screenshot, and vornix-render writes its own output.
const std::string kHost = VORNIX_HOST_PATH;
const std::string kRender = VORNIX_RENDER_PATH;

// Pairs a label, used in SCOPED_TRACE, with a function that builds the full command line for an
// input path and an output path.
struct Writer
{
  const char* mName;
  std::vector<std::string> (*mArgs)(const std::string& in, const std::string& out);
};

// The four commands that write a file named by out; each output test loops over all of them so
// that one rule is checked for every writer. Chunk save and screenshot read no input, so their
// lambdas ignore in; the lambdas capture nothing and so convert to the plain function pointer in
// Writer.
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
  // One second of 48 kHz stereo sine, the input of every writer that reads one; a failure here
  // stops the test before any run.
  void SetUp() override { ASSERT_TRUE(MakeSoxFile(mIn, 48000, 2, "synth 1 sine 440")); }

  /** Runs args under the umask mask. */
  RunResult RunWithUmask(const char* mask, const std::vector<std::string>& args)
  {
    // "sh" becomes $0, so the tool's own arguments are $1 onward and "$@" passes them unsplit;
    // exec replaces the shell, so the exit code and the process are the tool's. With mask "027" a
    // file the tool creates with 0666 gets 0666 & ~027 = 0640.
    std::vector<std::string> shell = {"-c", std::string("umask ") + mask + "; exec \"$@\"", "sh"};
    shell.insert(shell.end(), args.begin(), args.end());
    // The run's working folder is mDir, the same folder Written() lists.
    return RunTool("sh", shell, mDir.Path());
  }

  /** The names in the folder but the input and the captured output. */
  std::vector<std::string> Written() const
  {
    // Leaves out the input and the two captured-output names, so what remains is only what the
    // writer left behind, including any temporary file beside the output. Directory order is
    // unspecified; callers compare against a single name, so order does not matter there.
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(mDir.Path()))
    {
      const std::string name = entry.path().filename().string();
      if (name != "in.wav" && name != "stdout.txt" && name != "stderr.txt")
        names.push_back(name);
    }
    return names;
  }

  // mDir is declared before mIn and members are initialised in declaration order, so mIn can be
  // built from mDir's path; swapping the two declarations would read an unconstructed TempDir.
  TempDir mDir;
  std::string mIn = mDir / "in.wav";
};

TEST_F(HostOutputTest, AReplacedOutputKeepsItsModeOwnerAndGroupAndANewOneFollowsTheUmask)
{
  const bool root = geteuid() == 0; // only root can give the file to another owner first
  for (const Writer& writer : kWriters)
  {
    SCOPED_TRACE(writer.mName);
    // Removed so that the first run creates the output rather than replacing one left by the
    // previous writer.
    const std::string out = mDir / "out";
    fs::remove(out);
    // A new file is expected to get 0666 less the umask: 0666 & ~027 = 0640.
    const RunResult created = RunWithUmask("027", writer.mArgs(mIn, out));
    ASSERT_EQ(created.mExitCode, 0) << created.mStderr;
    struct stat status;
    ASSERT_EQ(stat(out.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0640u);

    // 0604 is a mode umask 022 never gives (it gives 0644), so finding 0604 after the second run
    // shows the old mode was carried over, not recomputed.
    ASSERT_EQ(chmod(out.c_str(), 0604), 0);
    if (root)
    {
      // Arbitrary ids that no other file here has, so keeping them cannot be a coincidence of who
      // ran the tool.
      ASSERT_EQ(chown(out.c_str(), 4321, 8765), 0);
    }
    // Under umask 022 a fresh file would be 0644; the expectation below is 0604.
    const RunResult replaced = RunWithUmask("022", writer.mArgs(mIn, out));
    ASSERT_EQ(replaced.mExitCode, 0) << replaced.mStderr;
    ASSERT_EQ(stat(out.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0604u);
    if (root)
    {
      EXPECT_EQ(status.st_uid, 4321u);
      EXPECT_EQ(status.st_gid, 8765u);
    }
    // Only "out" is left: whatever the writer wrote on the way was renamed into place or removed.
    EXPECT_EQ(Written(), std::vector<std::string>{"out"});
  }
}

TEST_F(HostOutputTest, AnOutputNameOfTheLongestLegalLengthIsWritten)
{
  // One component of exactly NAME_MAX bytes, the most a single name may hold. Any temporary the
  // writer uses must still be creatable beside it, and Written() confirms that only the final name
  // remains.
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

/** The tool a writer runs, as its messages begin. */
std::string ToolOf(const Writer& writer)
{
  // Calls the builder with empty paths only to read element 0, the executable, which decides the
  // prefix of every message the run prints.
  return writer.mArgs("", "")[0] == kRender ? "vornix-render" : "vornix-host";
}

bool Succeeds(const std::string& command)
{
  // std::system returns the wait status, so 0 means the shell ran and the command exited 0; output
  // is discarded. Used to probe whether setpriv, unshare or chattr work on this machine before a
  // case relies on them.
  return std::system((command + " >/dev/null 2>&1").c_str()) == 0;
}

/** args run as a user other than root: as nobody where the tests run as root. */
std::vector<std::string> AsAnotherUser(const std::vector<std::string>& args)
{
  // Not root: the run already has a user other than root and is left unchanged. As root, setpriv
  // sets real and effective uid and gid to 65534 and drops supplementary groups, so the run has no
  // group but 65534.
  if (geteuid() != 0)
    return args;
  std::vector<std::string> command = {"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"};
  command.insert(command.end(), args.begin(), args.end());
  return command;
}

// Result of RunWithInputHeldOpen; a test that expects a refusal checks both the exit status and
// that the run did not wait for input.
struct HeldRun
{
  RunResult mResult;
  bool mEndedFirst = false; // the run ended while its input was still held open
};

/** Runs args (which may read standard input) with the start of input on standard input and the pipe held
 *  open: a run that goes on to render waits for the rest, which comes after patience as the end of the
 *  stream; a run that refuses its output ends first. */
HeldRun RunWithInputHeldOpen(const std::vector<std::string>& args, const std::string& input,
                             const fs::path& dir)
{
  // Returned unchanged when the pipe or the spawn fails: mEndedFirst false, which fails the
  // caller's expectation instead of passing it.
  HeldRun run;
  int feed[2];
  // O_CLOEXEC keeps the test's write end out of the child. If the child inherited it, it would
  // hold a writer of its own pipe and never see end of stream.
  if (pipe2(feed, O_CLOEXEC) != 0)
    return run;
  const std::string errPath = (dir / "stderr.txt").string();
  const int errFd = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  // Standard error goes to stderr.txt and standard input is the pipe's read end.
  const pid_t pid = vornix::testing::SpawnTool(args, -1, errFd, feed[0]);
  // The parent's copies are closed, so the child holds the only read end and the only handle on
  // stderr.txt.
  close(feed[0]);
  close(errFd);
  if (pid < 0)
  {
    close(feed[1]);
    return run;
  }
  // Less than a pipe holds, so the write never waits; a run that has already ended raises no SIGPIPE here.
  const std::string start = ReadTextFile(input).substr(0, 32768);
  // SIGPIPE is blocked for this thread, so writing to a pipe whose reader has exited returns EPIPE
  // instead of ending the test process. The signal stays pending; sigtimedwait with a zero timeout
  // takes it before the old mask is restored, because unblocking it while pending would deliver it
  // then.
  sigset_t pipeSignal, previous;
  sigemptyset(&pipeSignal);
  sigaddset(&pipeSignal, SIGPIPE);
  pthread_sigmask(SIG_BLOCK, &pipeSignal, &previous);
  const ssize_t written = write(feed[1], start.data(), start.size());
  // The result is ignored: a short or failed write changes nothing here, since only when the run
  // ends is measured.
  static_cast<void>(written);
  const timespec now{0, 0};
  while (sigtimedwait(&pipeSignal, nullptr, &now) == SIGPIPE)
    ;
  pthread_sigmask(SIG_SETMASK, &previous, nullptr);
  int status = -1;
  // Patience for a refusal: a run still alive after 20 s is taken as one waiting for input.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  // Polls every 5 ms; waitpid returns the pid once the child has ended, reaping it and filling
  // status, which ends the loop.
  while (waitpid(pid, &status, WNOHANG) == 0 && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  // Judged by the clock: leaving the loop before the deadline means the run ended while its input
  // was still open.
  run.mEndedFirst = std::chrono::steady_clock::now() < deadline;
  // Closing the write end gives the child end of stream, so a run still waiting finishes on its
  // own and WaitStatus does not hang.
  close(feed[1]);
  if (!run.mEndedFirst)
    status = WaitStatus(pid);
  // A run ended by a signal has no exit code and is recorded as -1.
  run.mResult.mExitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  run.mResult.mStderr = ReadTextFile(errPath);
  return run;
}

/** The names in folder. */
std::set<std::string> NamesIn(const fs::path& folder)
{
  // A set, so comparisons ignore directory order.
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder))
    names.insert(entry.path().filename().string());
  return names;
}

bool MakeOld(const std::string& path)
{
  // True when the stream opened and took the write. The content "old" lets a test show later that
  // a refused run did not write over the file.
  return static_cast<bool>(std::ofstream(path) << "old");
}

TEST_F(HostOutputTest, AnOutputThatCannotBePutInPlaceIsRefusedBeforeTheRun)
{
  // The pipe gets only the first 32768 bytes of this file, so a writer that goes on to render
  // blocks on standard input.
  ASSERT_TRUE(MakeSoxFile(mDir / "long.wav", 48000, 2, "synth 60 sine 440"));
  // Another user (nobody, where the tests run as root) reaches the input and writes in "theirs".
  ASSERT_EQ(chmod(mDir.Path().c_str(), 0755), 0);
  // Readable by others, as the existing note above requires for the run as nobody.
  ASSERT_EQ(chmod((mDir / "long.wav").c_str(), 0644), 0);
  // Owned by nobody when the tests run as root, so nobody may create the replacement there;
  // "sticky" lets anyone create files but only their owner remove or rename them.
  fs::create_directory(mDir / "theirs");
  fs::create_directory(mDir / "sticky");
  ASSERT_EQ(chmod((mDir / "sticky").c_str(), 01777), 0);
  if (geteuid() == 0)
  {
    ASSERT_EQ(chown((mDir / "theirs").c_str(), 65534, 65534), 0);
  }
  using Wrap = std::vector<std::string> (*)(const std::vector<std::string>& args, const std::string& out);
  const Wrap asAnotherUser = [](const std::vector<std::string>& args, const std::string&)
  { return AsAnotherUser(args); };
  // A bind mount of out.source on out, in a mount namespace of the run's own.
  const Wrap mounted = [](const std::vector<std::string>& args, const std::string& out)
  {
    // -m gives a new mount namespace as root; -rm also maps the user to root in a new user
    // namespace, which lets a non-root run mount. The bind mount is seen only inside, and "shift
    // 2" drops the two paths so "$@" is the writer's command.
    std::vector<std::string> command = {"unshare",
                                        geteuid() == 0 ? "-m" : "-rm",
                                        "sh",
                                        "-c",
                                        "mount --bind \"$1\" \"$2\" && shift 2 && exec \"$@\"",
                                        "sh",
                                        out + ".source",
                                        out};
    command.insert(command.end(), args.begin(), args.end());
    return command;
  };
  // One byte over NAME_MAX, so opening it fails with ENAMETOOLONG.
  const std::string longName = mDir / std::string(NAME_MAX + 1, 'n');
  const std::string readOnly = mDir / "theirs/read-only", rootsFile = mDir / "sticky/root's";
  const std::string mountPoint = mDir / "theirs/mounted", appendOnly = mDir / "theirs/append-only";
  // Each case: the output name, an optional function that makes the file it would replace, an
  // optional wrapper, and the message expected after "tool: ".
  const struct
  {
    std::string mOut;
    bool (*mSetUp)(const std::string& out); // makes the file the output would replace; false: not here
    Wrap mWrap;
    std::string mReason;
  } cases[] = {
      {"", nullptr, nullptr, "cannot write '': No such file or directory"},
      {longName, nullptr, nullptr, "cannot write '" + longName + "': File name too long"},
      {readOnly,
       [](const std::string& out)
       {
         const bool root = geteuid() == 0;
         return MakeOld(out) && chmod(out.c_str(), 0444) == 0 &&
                (!root || chown(out.c_str(), 65534, 65534) == 0) &&
                (!root || Succeeds("setpriv --reuid=65534 --regid=65534 --clear-groups true"));
       },
       asAnotherUser, "cannot write '" + readOnly + "': Permission denied"},
      {rootsFile,
       [](const std::string& out)
       {
         return geteuid() == 0 && Succeeds("setpriv --reuid=65534 --regid=65534 --clear-groups true") &&
                MakeOld(out) && chmod(out.c_str(), 0666) == 0;
       },
       asAnotherUser,
       "cannot replace '" + rootsFile + "', another user's file in a sticky folder: Operation not permitted"},
      {mountPoint,
       [](const std::string& out)
       {
         return MakeOld(out) && static_cast<bool>(std::ofstream(out + ".source") << "mounted") &&
                Succeeds(geteuid() == 0 ? "unshare -m true" : "unshare -rm true");
       },
       mounted, "cannot replace '" + mountPoint + "', a mount point: Device or resource busy"},
      {appendOnly,
       [](const std::string& out)
       { return MakeOld(out) && Succeeds("chattr +a " + vornix::testing::ShellQuote(out)); },
       nullptr, "cannot replace '" + appendOnly + "', an append-only file: Operation not permitted"},
  };
  // For each case, every writer is tried; the file a case sets up is made again before each
  // writer.
  for (const auto& c : cases)
    for (const Writer& writer : kWriters)
    {
      SCOPED_TRACE(c.mReason + " / " + writer.mName);
      // An empty name for chunk save is a missing argument.
      if (c.mOut.empty() && std::string(writer.mName) != "vornix-render" &&
          std::string(writer.mName) != "render")
        continue;
      // A case that cannot be set up here is reported and `break` skips it for the remaining
      // writers.
      if (c.mSetUp != nullptr && !c.mSetUp(c.mOut))
      {
        std::cerr << "cannot be set up here: " << c.mReason << "\n";
        // Leaves only the writer loop; the next case still runs.
        break;
      }
      // "-" makes the writers that read input read standard input, the held pipe; chunk save and
      // screenshot ignore it.
      std::vector<std::string> args = writer.mArgs("-", c.mOut);
      if (c.mWrap != nullptr)
        args = c.mWrap(args, c.mOut);
      const HeldRun run = RunWithInputHeldOpen(args, mDir / "long.wav", mDir.Path());
      // Cleared right after the run, so the next writer's set-up can truncate the file again and
      // the folder can be removed.
      if (c.mOut == appendOnly)
        Succeeds("chattr -a " + vornix::testing::ShellQuote(appendOnly));
      EXPECT_TRUE(run.mEndedFirst) << "the output is refused before the input is read";
      EXPECT_EQ(run.mResult.mExitCode, 1);
      // Exactly one line on standard error: the refusal, nothing before or after it.
      EXPECT_EQ(run.mResult.StderrLines(), std::vector<std::string>{ToolOf(writer) + ": " + c.mReason});
      if (c.mSetUp != nullptr)
      {
        // The old content survives: the output was refused before anything was written over it.
        EXPECT_EQ(ReadTextFile(c.mOut), "old");
      }
    }
  // stdout.txt is dropped because it may or may not be present; stderr.txt is the file
  // RunWithInputHeldOpen writes.
  std::set<std::string> left = NamesIn(mDir.Path());
  left.erase("stdout.txt");
  EXPECT_EQ(left, (std::set<std::string>{"in.wav", "long.wav", "sticky", "theirs", "stderr.txt"}));
  // No temporary file is left in either subfolder by any refused run.
  EXPECT_EQ(NamesIn(mDir / "sticky"), std::set<std::string>{"root's"});
  EXPECT_EQ(NamesIn(mDir / "theirs"),
            (std::set<std::string>{"read-only", "mounted", "mounted.source", "append-only"}));
}

TEST_F(HostOutputTest, AReplacedFileWhoseGroupCannotBeKeptKeepsTheGroupBitsThatWidenNothing)
{
  if (geteuid() != 0 || !Succeeds("setpriv --reuid=65534 --regid=65534 --clear-groups true"))
    GTEST_SKIP() << "needs root, to give a file to a group the other user is not in";
  // The same layout as the previous test: the folder and input reachable by nobody, "theirs" owned
  // by nobody so nobody can write the replacement there.
  ASSERT_EQ(chmod(mDir.Path().c_str(), 0755), 0);
  ASSERT_EQ(chmod(mIn.c_str(), 0644), 0);
  fs::create_directory(mDir / "theirs");
  ASSERT_EQ(chown((mDir / "theirs").c_str(), 65534, 65534), 0);
  const std::string out = mDir / "theirs/out";
  // The group's bits are kept where others have them too; what only the old group had is dropped.
  const struct
  {
    mode_t mBefore;
    mode_t mAfter;
  } cases[] = {{0644, 0644}, {0664, 0644}, {0640, 0600}, {02666, 0666}};
  for (const auto& c : cases)
    for (const Writer& writer : kWriters)
    {
      SCOPED_TRACE(::testing::Message() << std::oct << c.mBefore << " " << writer.mName);
      fs::remove(out);
      std::ofstream(out) << "old";
      // Group 0 is one nobody is not in after --clear-groups, so the replacement cannot keep it
      // and takes 65534, checked below.
      ASSERT_EQ(chown(out.c_str(), 65534, 0), 0);
      ASSERT_EQ(chmod(out.c_str(), c.mBefore), 0);
      // Under umask 022 the result still differs from 0644 in the 0640 case: the mode follows the
      // old file, reduced, not the umask.
      const RunResult replaced = RunWithUmask("022", AsAnotherUser(writer.mArgs(mIn, out)));
      ASSERT_EQ(replaced.mExitCode, 0) << replaced.mStderr;
      struct stat status;
      ASSERT_EQ(stat(out.c_str(), &status), 0);
      EXPECT_EQ(status.st_mode & 07777, c.mAfter);
      EXPECT_EQ(status.st_uid, 65534u);
      EXPECT_EQ(status.st_gid, 65534u);
    }
}

TEST_F(HostOutputTest, ABrokenStandardErrorCostsNoOutput)
{
  // Both renders print latency lines on standard error, a pipe whose reader has gone.
  const std::string out = mDir / "out.wav";
  // Both runs set Oversampling=1; the first also changes it at frame 40000, within the 48000-frame
  // input.
  const std::vector<std::string> cases[] = {
      {kRender, "--set", "Oversampling=1", "--at", "40000:Oversampling=0", mIn, out},
      {kHost, "render", mIn, out, "--set", "Oversampling=1"},
  };
  for (const std::vector<std::string>& args : cases)
  {
    SCOPED_TRACE(args[0]);
    fs::remove(out);
    // The read end is closed at once, so every write to broken[1] fails with EPIPE or raises
    // SIGPIPE.
    int broken[2];
    ASSERT_EQ(pipe(broken), 0);
    close(broken[0]);
    const pid_t pid = SpawnTool(args, -1, broken[1]);
    // The parent's copy is closed so the child holds the only write end.
    close(broken[1]);
    ASSERT_GT(pid, 0);
    const int status = WaitStatus(pid);
    // A normal exit with 0 shows the run was not killed by SIGPIPE and did not fail on the lost
    // lines.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    // 48000 frames: the whole one-second input reached the output.
    EXPECT_EQ(vornix::testing::ReadAudio(out).mFrames, 48000);
  }
}

TEST_F(HostOutputTest, AStopSignalOnceTheOutputIsInPlaceEndsNothing)
{
  // Standard error is a full pipe, so the latency line that follows the output waits until it is read.
  const std::string out = mDir / "out.wav";
  // Non-blocking writes of 4096 bytes fill the pipe until write fails with EAGAIN; then blocking
  // mode is restored so the tool's next write to standard error waits instead of failing.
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
  // Polled every millisecond for up to 20 s; the output's appearing under its name is the moment
  // the signal is sent.
  while (!fs::exists(out) && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  ASSERT_TRUE(fs::exists(out));
  // The tool is then blocked on its latency line, so the signal arrives after the output is in
  // place and before the run has finished.
  kill(pid, SIGTERM);
  std::string said;
  char buffer[4096];
  // Reading drains the pipe, which lets the tool finish its write; read returns 0 once the tool,
  // the only writer left, has exited.
  for (ssize_t n; (n = read(full[0], buffer, sizeof(buffer))) > 0;)
    said.append(buffer, static_cast<size_t>(n));
  close(full[0]);
  const int status = WaitStatus(pid);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  // The latency line that was waiting is written in full after the signal: latency 64 samples in
  // the block ending at frame 512.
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
    // The shell adds verify_asan_link_order=0 to any ASAN_OPTIONS already set (the colon appears
    // only if some were), so an AddressSanitizer build accepts a library preloaded ahead of its
    // runtime; LD_PRELOAD applies only to the command it execs.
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
    // The signal at the moment of renaming leaves only the finished output, no temporary beside
    // it.
    EXPECT_EQ(Written(), std::vector<std::string>{"out"});
  }
}

TEST_F(HostOutputTest, StandardOutputThatCannotBeWrittenFailsTheCommand)
{
  const std::string chunk = mDir / "chunk.bin", script = mDir / "script.txt";
  // A chunk file for the chunk load case to read.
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
    // kHost is $0, chunk $1 and script $2; the redirection in each command applies to the host's
    // standard output. /dev/full gives ENOSPC on write, and ">&-" closes the descriptor, giving
    // EBADF.
    const RunResult result = RunTool("sh", {"-c", "\"$0\" " + c.mCommand, kHost, chunk, script}, mDir.Path());
    EXPECT_EQ(result.mExitCode, 1);
    // Exactly one line: the failed write is reported once, and a script's failure is prefixed with
    // the line it came from.
    EXPECT_EQ(result.StderrLines(), std::vector<std::string>{"vornix-host: " + c.mLine});
  }
}

} // namespace
