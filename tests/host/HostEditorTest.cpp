// End-to-end runs of `vornix-host editor`: pointer actions through the host's window, host changes reaching
// the knobs on the editor's timer, screenshots at the draw scale, the editor block of the chunk, bad scripts
// and options, and the real window under Xvfb driven with xdotool.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <poll.h>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "ToolRunner.h"
#include "XCloseRequest.h"

// Background::Start copies the test's own environment from here into each child it spawns.
extern char** environ;

namespace
{

using nlohmann::json;
using vornix::testing::ReadTextFile;
using vornix::testing::RunResult;
using vornix::testing::RunTool;
using vornix::testing::TempDir;
using Clock = std::chrono::steady_clock;

const std::string kHost = VORNIX_HOST_PATH;

// A drag from inside the corner handle to twice its position: draw scale 2.
const std::vector<std::string> kCornerToDouble = {"down 775 196", "drag 1550 392", "up 1550 392"};

// first is taken by value, so the caller's vector is left as it was and the joined copy is
// returned.
std::vector<std::string> Join(std::vector<std::string> first, const std::vector<std::string>& second)
{
  first.insert(first.end(), second.begin(), second.end());
  return first;
}

// Both fields stay zero when the file is not a PNG, so the size checks that follow fail as well.
struct PngSize
{
  uint32_t mWidth = 0;
  uint32_t mHeight = 0;
};

/** Width and height from a PNG's header, which must be that of an 8-bit RGBA picture. */
PngSize ReadPngSize(const std::string& path)
{
  const std::string bytes = ReadTextFile(path);
  PngSize size;
  // 33 bytes hold the 8-byte signature plus the IHDR chunk: a 4-byte length, the 4-byte type at
  // offset 12, 13 data bytes and a 4-byte CRC.
  if (bytes.size() < 33 || bytes.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0 || bytes.compare(12, 4, "IHDR") != 0)
  {
    ADD_FAILURE() << path << " is not a PNG";
    return size;
  }
  // PNG stores its integers big-endian, so the value is built most significant byte first; the
  // cast to unsigned char keeps bytes of 0x80 and above from being sign-extended.
  const auto be32 = [&bytes](size_t at)
  {
    uint32_t value = 0;
    for (size_t i = 0; i < 4; ++i)
      value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
    return value;
  };
  // Bytes 24 and 25 are the IHDR bit depth and colour type; colour type 6 is RGBA in the PNG
  // standard.
  EXPECT_EQ(bytes[24], 8) << "bit depth";
  EXPECT_EQ(bytes[25], 6) << "colour type RGBA";
  // Width is the first IHDR field, at offset 16, and height follows at 20.
  size.mWidth = be32(16);
  size.mHeight = be32(20);
  return size;
}

// The editor block is width and height as int32 and scale as float, in native byte order, followed
// by 8 bytes for each double; for seven values that is 12 + 7 × 8 = 68 bytes.
std::string ChunkBytes(int32_t width, int32_t height, float scale, const std::vector<double>& values)
{
  std::string bytes(12 + 8 * values.size(), '\0');
  std::memcpy(&bytes[0], &width, 4);
  std::memcpy(&bytes[4], &height, 4);
  std::memcpy(&bytes[8], &scale, 4);
  for (size_t i = 0; i < values.size(); ++i)
    std::memcpy(&bytes[12 + 8 * i], &values[i], 8);
  return bytes;
}

/** One parameter of a state line by name. */
const json& Parameter(const json& state, const std::string& name)
{
  for (const json& parameter : state.at("parameters"))
    if (parameter.at("name") == name)
      return parameter;
  // The fallback is static, so the returned reference outlives the call; ADD_FAILURE records the
  // miss without ending the test.
  static const json kNone;
  ADD_FAILURE() << "no parameter " << name << " in " << state.dump();
  return kNone;
}

// Each line of stdout must be a single JSON object; json::parse throws on anything else, and gtest
// reports that as a failure.
std::vector<json> StateLines(const std::string& stdoutText)
{
  std::vector<json> states;
  std::istringstream lines(stdoutText);
  for (std::string line; std::getline(lines, line);)
    states.push_back(json::parse(line));
  return states;
}

class HostEditorTest : public ::testing::Test
{
protected:
  /** Runs `editor` with the script (if any) and the options. */
  RunResult Editor(const std::vector<std::string>& script, std::vector<std::string> options = {})
  {
    // --script is passed only when the script has lines, and the options follow it; the tool runs
    // in the temp directory, so relative output lands there.
    std::vector<std::string> args = {"editor"};
    if (!script.empty())
      args.insert(args.end(), {"--script", WriteScript(script)});
    args.insert(args.end(), options.begin(), options.end());
    return RunTool(kHost, args, mDir.Path());
  }
  /** The state lines of a run that must succeed. */
  std::vector<json> States(const std::vector<std::string>& script,
                           const std::vector<std::string>& options = {})
  {
    // Each "state" action in the script adds one line to stdout, so the count of lines returned
    // tells how many of them ran.
    const RunResult result = Editor(script, options);
    EXPECT_EQ(result.mExitCode, 0) << result.mStderr;
    EXPECT_EQ(result.mStderr, "");
    return StateLines(result.mStdout);
  }
  std::string WriteScript(const std::vector<std::string>& lines)
  {
    // Every call writes the same script.txt, so each run replaces the previous run's script.
    const std::string path = File("script.txt");
    std::ofstream script(path);
    for (const std::string& line : lines)
      script << line << '\n';
    return path;
  }
  std::string File(const std::string& name) const { return mDir / name; }

  TempDir mDir;
};

// The drag goes from y 100 to y -272, which is 372 pixels up, through a middle point at -86.
TEST_F(HostEditorTest, PointerActionsMoveTheParametersAndShowTheBubble)
{
  const std::vector<json> states = States({
      "click 390 160", // Bypass: no bubble
      "state",
      "# 372 pixels up over the Input knob cross the whole range, from 0 dB to the top",
      "down 88 100",
      "drag 88 -86",
      "drag 88 -272",
      "up 88 -272",
      "state",
      "move 60 180",
      "click 60 180", // Oversampling
      "state",
      "click 390 160",
      "state",
  });
  // Four "state" actions, so four lines; a comment line in the script adds none.
  ASSERT_EQ(states.size(), 4u);

  EXPECT_EQ(states[0]["open"], true);
  EXPECT_EQ(states[0]["width"], 785);
  EXPECT_EQ(states[0]["height"], 206);
  EXPECT_EQ(states[0]["scale"], 1.0);
  EXPECT_EQ(Parameter(states[0], "Bypass")["value"], 1.0);
  EXPECT_EQ(Parameter(states[0], "Bypass")["normalized"], 1.0) << "the host's copy follows the editor";
  EXPECT_EQ(states[0]["bubble"]["shown"], false);

  // The 372-pixel drag must end exactly at the top of the range.
  EXPECT_EQ(Parameter(states[1], "Input")["value"], 24.0);
  EXPECT_EQ(Parameter(states[1], "Input")["normalized"], 1.0);
  EXPECT_EQ(states[1]["bubble"], json({{"shown", true}, {"text", "24.0 dB"}, {"x", 88.5}, {"y", 35.0}}));

  EXPECT_EQ(Parameter(states[2], "Oversampling")["value"], 1.0);
  EXPECT_EQ(states[2]["bubble"],
            json({{"shown", true}, {"text", "Oversampling On"}, {"x", 64.0}, {"y", 175.0}}));

  // The second click on Bypass toggles it back to 0, and Input keeps the top value from the drag.
  EXPECT_EQ(Parameter(states[3], "Bypass")["value"], 0.0);
  EXPECT_EQ(Parameter(states[3], "Input")["value"], 24.0);
}

TEST_F(HostEditorTest, ScreenshotsHaveThePanelsSizeAtItsDrawScale)
{
  // Each case checks the picture's pixel size and the scale it reports; the panel itself must
  // always report 785 by 206 points.
  const struct
  {
    const char* mName;
    std::vector<std::string> mOptions;
    std::vector<std::string> mScript;
    uint32_t mWidth;
    uint32_t mHeight;
    double mScale;
  } cases[] = {
      {"screen1", {"--screen-scale", "1"}, {}, 785, 206, 1.0},
      {"screen2", {"--screen-scale", "2"}, {}, 785, 206, 1.0},
      {"double", {}, kCornerToDouble, 1570, 412, 2.0},
      {"reopened", {}, Join(kCornerToDouble, {"close", "open"}), 1570, 412, 2.0},
      {"half", {}, {"down 775 196", "drag 387 98", "up 387 98"}, 392, 103, 0.5},
  };
  // Worked sizes: dragging the corner from (775, 196) to (1550, 392) gives scale 2 and 1570 × 412;
  // dragging it to (387, 98) gives scale 0.5, and 785 × 0.5 = 392.5 comes out as 392 pixels, 206 ×
  // 0.5 as 103.
  for (const auto& c : cases)
  {
    SCOPED_TRACE(c.mName);
    std::vector<std::string> script = c.mScript, options = c.mOptions;
    script.push_back("state");
    // Each case gets its own picture file, named after the case, so a later case cannot compare
    // against an earlier case's file.
    options.insert(options.end(), {"--screenshot", File(std::string(c.mName) + ".png")});
    const std::vector<json> states = States(script, options);
    ASSERT_EQ(states.size(), 1u);
    EXPECT_EQ(states[0]["scale"], c.mScale);
    EXPECT_EQ(states[0]["width"], 785) << "the panel keeps its size in points";
    EXPECT_EQ(states[0]["height"], 206);
    const PngSize size = ReadPngSize(File(std::string(c.mName) + ".png"));
    EXPECT_EQ(size.mWidth, c.mWidth);
    EXPECT_EQ(size.mHeight, c.mHeight);
  }
  // Every screen scale ends at the same stored pictures.
  EXPECT_EQ(ReadTextFile(File("screen2.png")), ReadTextFile(File("screen1.png")));
}

TEST_F(HostEditorTest, HostChangesReachTheKnobsOnTheEditorsTimer)
{
  // A screenshot is taken before the change, right after the change and again after idling for 30
  // ms, which is longer than the 20 ms timer.
  const std::vector<json> states =
      States({"screenshot " + File("before.png"), "set Input 24", "screenshot " + File("set.png"), "state",
              "idle 30", "screenshot " + File("idle.png")});
  ASSERT_EQ(states.size(), 1u);
  EXPECT_EQ(Parameter(states[0], "Input")["value"], 24.0) << "the instance has the value at once";
  EXPECT_EQ(Parameter(states[0], "Input")["normalized"], 1.0);
  EXPECT_EQ(states[0]["bubble"]["shown"], false);
  // This run has no script, so it writes no state lines; only its screenshot, the panel as opened
  // at 24 dB, is used below.
  ASSERT_TRUE(States({}, {"--set", "Input=24", "--screenshot", File("opened.png")}).empty());

  const std::string before = ReadTextFile(File("before.png"));
  EXPECT_EQ(ReadTextFile(File("set.png")), before) << "the knob waits for the 20 ms timer";
  EXPECT_NE(ReadTextFile(File("idle.png")), before);
  EXPECT_EQ(ReadTextFile(File("idle.png")), ReadTextFile(File("opened.png")))
      << "after the timer the panel looks as when opened at 24 dB";
}

TEST_F(HostEditorTest, TheChunkHoldsTheOpenEditorAndRestoresIt)
{
  // In both chunks the fifth value is the only one that is not zero, and the asserts read it back
  // as Mix: 25 in scaled.bin and 50 in nosize.bin.
  std::ofstream(File("scaled.bin"), std::ios::binary) << ChunkBytes(785, 206, 2.0f, {0, 0, 0, 0, 25, 0, 0});
  std::ofstream(File("nosize.bin"), std::ios::binary) << ChunkBytes(0, 0, 0.0f, {0, 0, 0, 0, 50, 0, 0});
  // The order is: save while open at scale 1, drag to double, save, close, save while closed,
  // reopen, then load the chunk whose editor block is all zeros.
  std::vector<std::string> script = {"chunk save " + File("open.bin")};
  script.insert(script.end(), kCornerToDouble.begin(), kCornerToDouble.end());
  script.insert(script.end(),
                {"chunk save " + File("doubled.bin"), "close", "chunk save " + File("closed.bin"), "open",
                 "chunk load " + File("nosize.bin"), "state"});
  const std::vector<json> states = States(script);
  ASSERT_EQ(states.size(), 1u);

  // The editor block is the first 12 bytes, laid out as ChunkBytes writes them.
  const auto editorBlock = [this](const char* name) { return ReadTextFile(File(name)).substr(0, 12); };
  EXPECT_EQ(editorBlock("open.bin"), std::string("\x11\x03\0\0\xCE\0\0\0\0\0\x80\x3F", 12));
  EXPECT_EQ(editorBlock("doubled.bin"), std::string("\x11\x03\0\0\xCE\0\0\0\0\0\0\x40", 12));
  EXPECT_EQ(editorBlock("closed.bin"), editorBlock("doubled.bin")) << "remembered at closing";
  // 12 bytes of editor block plus seven 8-byte values.
  EXPECT_EQ(ReadTextFile(File("open.bin")).size(), 68u);
  // Zeros in the editor block leave the open editor as it is; the parameters are restored.
  EXPECT_EQ(states[0]["scale"], 2.0);
  EXPECT_EQ(Parameter(states[0], "Mix")["value"], 50.0);

  // --chunk is restored before the editor opens, and the --set changes are applied on top of it.
  const std::vector<json> restored =
      States({"state"}, {"--chunk", File("scaled.bin"), "--set", "Shape=30", "--screenshot", File("r.png")});
  ASSERT_EQ(restored.size(), 1u);
  EXPECT_EQ(restored[0]["scale"], 2.0);
  EXPECT_EQ(Parameter(restored[0], "Mix")["value"], 25.0);
  EXPECT_EQ(Parameter(restored[0], "Shape")["value"], 30.0);
  // 785 points at the 2.0 scale restored from scaled.bin gives 1570 pixels.
  EXPECT_EQ(ReadPngSize(File("r.png")).mWidth, 1570u);
}

TEST_F(HostEditorTest, BadScriptsAndOptionsNameTheProblemAndLeaveNoOutput)
{
  const std::string out = File("out.png"), missing = File("missing.bin");
  // Each case must fail with a nonzero exit and exactly one stderr line that holds every string in
  // mMentions, with nothing on stdout and no picture written.
  const struct
  {
    std::vector<std::string> mScript;
    std::vector<std::string> mOptions;
    std::vector<std::string> mMentions;
  } cases[] = {
      {{"move 10 10", "", "wiggle 3 4"}, {}, {"script line 3", "wiggle"}},
      {{"# a comment", "click 390"}, {}, {"script line 2", "X Y"}},
      {{"click 390 160.5"}, {}, {"script line 1", "X Y"}},
      {{"close", "click 390 160"}, {}, {"script line 2", "closed"}},
      {{"close", "screenshot " + out}, {}, {"script line 2", "closed"}},
      {{"open"}, {}, {"script line 1", "open"}},
      {{"idle -1"}, {}, {"script line 1", "idle"}},
      {{"state now"}, {}, {"script line 1", "state"}},
      {{"set Warmth 3"}, {}, {"script line 1", "Warmth"}},
      {{"set Mix loud"}, {}, {"script line 1", "not a number"}},
      {{"set Vyre 0x10"}, {}, {"script line 1", "not a number: '0x10'"}},
      {{"\x18"}, {}, {"script line 1", "unknown action '\\x18'"}},
      {{"set Mi\xC3x 1"}, {}, {"script line 1", "unknown parameter 'Mi\\xC3x'"}},
      {{"chunk copy " + out}, {}, {"script line 1", "save FILE or load FILE"}},
      {{"chunk load " + missing}, {}, {"script line 1", "missing.bin"}},
      {{"screenshot " + File("no/such/dir.png")}, {}, {"script line 1", "cannot write"}},
      {{"close"}, {"--screenshot", out}, {"--screenshot", "closes"}},
      {{}, {"--screenshot", File("no/such/dir.png")}, {"cannot write"}},
      {{}, {"--screenshot"}, {"--screenshot needs a value"}},
      {{}, {"--screenshot", ""}, {"--screenshot needs a file name"}},
      {{}, {"--script", ""}, {"--script needs a file name"}},
      {{}, {"--chunk", ""}, {"--chunk needs a file name"}},
      {{}, {"--screen-scale", "0"}, {"--screen-scale"}},
      {{}, {"--screen-scale", "large"}, {"--screen-scale"}},
      {{}, {"--screen-scale", " 2"}, {"--screen-scale", "got ' 2'"}},
      {{}, {"--set", "Mix= 5"}, {"not a number: ' 5'"}},
      {{}, {"--script", File("missing.txt")}, {"missing.txt"}},
      {{}, {"--chunk", missing}, {"missing.bin"}},
      {{}, {"--set", "Warmth=1"}, {"Warmth"}},
      {{}, {"--frobnicate"}, {"--frobnicate"}},
      {{}, {"panel.png"}, {"panel.png"}},
  };
  for (const auto& c : cases)
  {
    SCOPED_TRACE(c.mMentions.front() + " " + c.mMentions.back());
    std::vector<std::string> options = c.mOptions;
    // --screenshot out is added unless the case gives its own, so the check that out does not
    // exist shows that no failure wrote the picture.
    if (std::find(options.begin(), options.end(), "--screenshot") == options.end())
      options.insert(options.end(), {"--screenshot", out});
    const RunResult result = Editor(c.mScript, options);
    EXPECT_NE(result.mExitCode, 0);
    ASSERT_EQ(result.StderrLines().size(), 1u) << result.mStderr;
    for (const std::string& mention : c.mMentions)
      EXPECT_NE(result.mStderr.find(mention), std::string::npos) << result.mStderr;
    EXPECT_EQ(result.mStdout, "");
    // out is shared by every case, so a picture left by one case would also fail all the cases
    // after it.
    EXPECT_FALSE(std::filesystem::exists(out));
  }

  // --window without a display says so before anything else happens.
  for (const std::vector<std::string>& env : {std::vector<std::string>{"-u", "DISPLAY"}, {"DISPLAY=:31999"}})
  {
    // The variable is removed with env -u, or pointed at display :31999, through env so that only
    // the child's environment changes.
    std::vector<std::string> args = env;
    args.insert(args.end(), {kHost, "editor", "--window", "--screenshot", out});
    const RunResult result = RunTool("env", args, mDir.Path());
    EXPECT_NE(result.mExitCode, 0);
    ASSERT_EQ(result.StderrLines().size(), 1u) << result.mStderr;
    EXPECT_NE(result.mStderr.find("--window"), std::string::npos) << result.mStderr;
    EXPECT_FALSE(std::filesystem::exists(out));
  }
}

/** A process started in the background; ended at the end of the test if it is still running: SIGTERM, and
 *  SIGKILL if that is not enough within two seconds. */
class Background
{
public:
  // Copying is deleted, so only one object can signal and reap a given child.
  Background() = default;
  Background(const Background&) = delete;
  Background& operator=(const Background&) = delete;
  ~Background()
  {
    int ignored = 0;
    // The process gets two seconds to end after SIGTERM; only then is it killed, and the blocking
    // waitpid reaps it so no zombie is left.
    Signal(SIGTERM);
    if (mPid > 0 && !Wait(std::chrono::milliseconds(2000), ignored))
    {
      kill(mPid, SIGKILL);
      waitpid(mPid, nullptr, 0);
    }
  }

  /** Starts argv[0] (searched on PATH) with the environment plus env; stdout and stderr go to the files.
   *  closeFd, when not -1, is closed in the child. */
  bool Start(const std::vector<std::string>& argv, const std::vector<std::string>& env,
             const std::string& out, const std::string& err, int closeFd = -1)
  {
    // DISPLAY is dropped from the inherited environment, so the child sees only a display passed
    // in env.
    std::vector<std::string> environment;
    for (char** entry = environ; *entry; ++entry)
      if (std::strncmp(*entry, "DISPLAY=", 8) != 0)
        environment.emplace_back(*entry);
    environment.insert(environment.end(), env.begin(), env.end());
    std::vector<char*> args, envp;
    for (const std::string& arg : argv)
      args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    for (const std::string& entry : environment)
      envp.push_back(const_cast<char*>(entry.c_str()));
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // stdin is /dev/null, so a child that reads input gets end-of-file at once instead of waiting.
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // Xvfb is handed the pipe's read end here, so the only reader left is the test, while the
    // child keeps the write end it was told to use.
    if (closeFd >= 0)
      posix_spawn_file_actions_addclose(&actions, closeFd);
    // posix_spawnp searches PATH and returns an error number; on failure mPid goes to -1, so Wait,
    // Signal and the destructor then do nothing.
    const int result = posix_spawnp(&mPid, args[0], &actions, nullptr, args.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (result != 0)
      mPid = -1;
    return result == 0;
  }

  /** Waits up to timeout for the process to end; false if it is still running. */
  bool Wait(std::chrono::milliseconds timeout, int& exitCode)
  {
    const Clock::time_point end = Clock::now() + timeout;
    while (mPid > 0)
    {
      int status = 0;
      // With WNOHANG, waitpid returns 0 while the child runs, so it is checked every 5 ms until
      // the deadline; a child ended by a signal reports -1.
      if (waitpid(mPid, &status, WNOHANG) == mPid)
      {
        // Once reaped, the pid is cleared so that Signal and the destructor never hit a reused
        // pid.
        mPid = -1;
        exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return true;
      }
      if (Clock::now() >= end)
        return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // Also false when there is no process, for example one already waited for or never started.
    return false;
  }

  void Signal(int signal) const
  {
    if (mPid > 0)
      kill(mPid, signal);
  }

private:
  pid_t mPid = -1;
};

long long MillisecondsSince(Clock::time_point start)
{
  return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
}

TEST_F(HostEditorTest, TheRealWindowTakesThePointerUnderXvfb)
{
  if (!std::filesystem::exists("/usr/bin/Xvfb") || !std::filesystem::exists("/usr/bin/xdotool"))
    GTEST_SKIP() << "Xvfb and xdotool are needed";
  // Every wait is bounded: a few seconds, with room for a loaded machine and a sanitizer build.
  constexpr auto kWait = std::chrono::milliseconds(10000);
  const Clock::time_point start = Clock::now();

  // Xvfb picks a free display and writes its number to the pipe once it takes connections. Without -noreset
  // it resets whenever its last client leaves, as between the two sessions, and refuses connections
  // meanwhile.
  int pipeFds[2];
  ASSERT_EQ(pipe(pipeFds), 0);
  Background xvfb;
  const bool started = xvfb.Start({"/usr/bin/Xvfb", "-displayfd", std::to_string(pipeFds[1]), "-screen", "0",
                                   "1280x1024x24", "-nolisten", "tcp", "-noreset"},
                                  {}, File("xvfb.out"), File("xvfb.err"), pipeFds[0]);
  // The parent closes its write end, so if Xvfb exits, read returns 0 and the loop stops at once
  // instead of waiting for the poll timeout.
  close(pipeFds[1]);
  std::string number;
  // Digits are read one byte at a time until a newline, end of file, or 10 seconds with no data;
  // if the start failed, the loop is skipped and number stays empty.
  for (pollfd ready{pipeFds[0], POLLIN, 0}; started && poll(&ready, 1, 10000) == 1;)
  {
    char c = 0;
    if (read(pipeFds[0], &c, 1) != 1 || c == '\n')
      break;
    number += c;
  }
  close(pipeFds[0]);
  ASSERT_FALSE(number.empty()) << "Xvfb did not start: " << ReadTextFile(File("xvfb.err"));
  const std::string display = ":" + number;
  // Each xdotool call runs under timeout 10, so a hung call cannot outlast the test's bounded
  // waits.
  const std::vector<std::string> xdotool = {"DISPLAY=" + display, "timeout", "10", "xdotool"};
  const auto runXdotool = [&](std::vector<std::string> args)
  {
    args.insert(args.begin(), xdotool.begin(), xdotool.end());
    return RunTool("env", args, mDir.Path());
  };
  // A search that fails at once (a window it looks at goes away meanwhile) is tried again until the wait is
  // over.
  const auto findWindow = [&]()
  {
    const Clock::time_point searched = Clock::now();
    do
    {
      // --sync waits until a match appears, and the anchored name matches only a title of exactly
      // Vornix; the window id is the first line of output.
      const RunResult found = runXdotool({"search", "--sync", "--onlyvisible", "--name", "^Vornix$"});
      if (found.mExitCode == 0)
        return found.mStdout.substr(0, found.mStdout.find('\n'));
    } while (Clock::now() - searched < kWait);
    // An empty id tells the caller that no search succeeded within kWait.
    return std::string();
  };
  const long long xvfbMs = MillisecondsSince(start);

  // The person clicks Bypass, drags the Input knob 80 pixels up and closes the window; the script's host
  // change comes first.
  Clock::time_point phase = Clock::now();
  Background host;
  ASSERT_TRUE(host.Start({kHost, "editor", "--window", "--script", WriteScript({"set Vyre 10"})},
                         {"DISPLAY=" + display}, File("host.out"), File("host.err")));
  const std::string window = findWindow();
  ASSERT_FALSE(window.empty()) << "no editor window: " << ReadTextFile(File("host.err"));
  const long long windowMs = MillisecondsSince(phase);
  phase = Clock::now();
  // Clicks Bypass at (390, 160), presses on Input at (88, 100), moves to y 60 and then y 20 (80
  // pixels up), and releases.
  const RunResult driven =
      runXdotool({"mousemove", "--window", window, "390",     "160", "click",     "1",
                  "mousemove", "--window", window, "88",      "100", "mousedown", "1",
                  "mousemove", "--window", window, "88",      "60",  "mousemove", "--window",
                  window,      "88",       "20",   "mouseup", "1"});
  ASSERT_EQ(driven.mExitCode, 0) << driven.mStderr;
  // The window id printed by xdotool is decimal, hence std::stoul.
  ASSERT_TRUE(vornix::testing::SendCloseRequest(display, std::stoul(window)));
  int exitCode = -1;
  ASSERT_TRUE(host.Wait(kWait, exitCode)) << "the host did not end when its window was closed";
  const long long closeMs = MillisecondsSince(phase);
  EXPECT_EQ(exitCode, 0) << ReadTextFile(File("host.err"));
  const std::vector<json> states = StateLines(ReadTextFile(File("host.out")));
  // One state line, although the script has no "state" action: the line the host writes when the
  // session ends.
  ASSERT_EQ(states.size(), 1u);
  EXPECT_EQ(states[0]["open"], true);
  EXPECT_EQ(Parameter(states[0], "Bypass")["value"], 1.0);
  // 80 of the 372 pixels times 48 is about 10.32, allowed 0.05 either way.
  EXPECT_NEAR(Parameter(states[0], "Input")["value"].get<double>(), 80.0 / 372.0 * 48.0, 0.05);
  EXPECT_EQ(Parameter(states[0], "Vyre")["value"], 10.0);

  // SIGTERM ends a session as cleanly.
  phase = Clock::now();
  Background stopped;
  ASSERT_TRUE(stopped.Start({kHost, "editor", "--window"}, {"DISPLAY=" + display}, File("term.out"),
                            File("term.err")));
  ASSERT_FALSE(findWindow().empty()) << ReadTextFile(File("term.err"));
  // No pointer actions happen in this session, so Bypass must still read 0 when SIGTERM ends it.
  stopped.Signal(SIGTERM);
  ASSERT_TRUE(stopped.Wait(kWait, exitCode));
  const long long termMs = MillisecondsSince(phase);
  EXPECT_EQ(exitCode, 0) << ReadTextFile(File("term.err"));
  const std::vector<json> stoppedStates = StateLines(ReadTextFile(File("term.out")));
  ASSERT_EQ(stoppedStates.size(), 1u);
  EXPECT_EQ(Parameter(stoppedStates[0], "Bypass")["value"], 0.0);

  // Timings of each phase are printed to help judge slow runs on loaded machines.
  std::printf("Xvfb %lld ms; window %lld ms; pointer and close %lld ms; SIGTERM run %lld ms; total %lld ms\n",
              xvfbMs, windowMs, closeMs, termMs, MillisecondsSince(start));
}

} // namespace
