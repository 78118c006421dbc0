// Where vornix-render's output goes: through links, into FIFOs, and not at all when the run is stopped.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>

#include "ToolRunner.h"

extern char** environ;

namespace
{

using vornix::testing::MakeSoxFile;
using vornix::testing::ReadAudio;
using vornix::testing::RunTool;
using vornix::testing::ShellQuote;
using vornix::testing::TempDir;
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

TEST_F(RenderOutputTest, StopSignalsRemoveTheTemporaryFile)
{
  const std::string in = mDir / "long.wav", out = mDir / "out.wav";
  ASSERT_TRUE(MakeSoxFile(in, 48000, 2, "synth 120 sine 440"));
  for (int stopSignal : {SIGTERM, SIGINT})
  {
    SCOPED_TRACE(stopSignal);
    std::vector<std::string> args = {kRender, "--set", "Oversampling=1", in, out};
    std::vector<char*> argv;
    for (std::string& arg : args)
      argv.push_back(arg.data());
    argv.push_back(nullptr);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGINT);
    sigaddset(&defaults, SIGTERM);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
    pid_t pid = 0;
    ASSERT_EQ(posix_spawn(&pid, kRender.c_str(), nullptr, &attributes, argv.data(), environ), 0);
    posix_spawnattr_destroy(&attributes);

    const std::string partial = out + ".partial-" + std::to_string(pid);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!fs::exists(partial) && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    EXPECT_TRUE(fs::exists(partial)) << "the render writes beside its output while it runs";
    kill(pid, stopSignal);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == stopSignal) << status;
    EXPECT_FALSE(fs::exists(partial));
    EXPECT_FALSE(fs::exists(out));
  }
}

} // namespace
