/*
 * Tests POSIX process control: starting a program with an argument vector, waiting for its exit
 * status, checking whether it runs, asking it to end or killing it, and taking termination
 * requests through TTerminationSignals. A child ended by a signal reports 128 plus the signal
 * number, as a shell does. The shell children get their output and ready file paths as arguments,
 * in /tmp names made unique by the test's pid.
 */
#include "platform/process.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <signal.h>
#include <unistd.h>

#include "platform/clock.h"
#include "platform/signals.h"

namespace sp {
namespace {

TEST(Process, ArgumentsArriveUnparsed) {
  const std::string out = "/tmp/sp_process_args_" + std::to_string(::getpid());
  const std::string marker = out + ".pwned";
  // A shell would run the second command; an argument vector never does.
  const int pid = StartProcess("/bin/sh", {"-c", "printf '%s|' \"$@\" > " + out, "sh", "a b", "; touch " + marker, "$HOME"});
  ASSERT_GT(pid, 0);
  EXPECT_EQ(WaitProcess(pid), 0);
  std::ifstream in(out);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // "$HOME" arrives as its literal text, so nothing expanded it.
  EXPECT_EQ(text, "a b|; touch " + marker + "|$HOME|");
  EXPECT_FALSE(std::ifstream(marker).good());
  std::remove(out.c_str());
}

TEST(Process, StatusRunningAndFailedStart) {
  // A failed start returns 0, whether the path is wrong or the bare name is found nowhere.
  EXPECT_EQ(StartProcess("/nonexistent/program", {}), 0);
  EXPECT_EQ(StartProcess("no-such-program-anywhere", {}), 0);
  const int pid = StartProcess("sleep", {"0.2"});
  ASSERT_GT(pid, 0);
  EXPECT_TRUE(ProcessRunning(pid));
  EXPECT_EQ(WaitProcess(pid), 0);
  EXPECT_FALSE(ProcessRunning(pid));
  const int failing = StartProcess("/bin/sh", {"-c", "exit 3"});
  EXPECT_EQ(WaitProcess(failing), 3);
  EXPECT_NE(ExecutablePath().find("platform_tests"), std::string::npos);
}

// Polls ProcessEnded for up to 10 s (a hang detector, not a timing check).
int EndStatus(int pid) {
  // -2 is left only if the process has not ended within 10 s.
  int status = -2;
  for (int i = 0; i < 1000 && !ProcessEnded(pid, status); ++i) SleepMs(10);
  return status;
}

TEST(Process, EndedAskedToEndAndKilled) {
  struct TCase {
    const char* script;
    bool (*stop)(int);
    int status;
  };
  const TCase cases[] = {
      {"exit 4", nullptr, 4},
      {"trap 'exit 7' TERM; : > \"$0\"; while :; do sleep 0.05; done", AskProcessToEnd, 7},
      {"trap '' TERM; : > \"$0\"; while :; do sleep 0.05; done", KillProcess, 128 + SIGKILL},
  };
  const std::string ready = "/tmp/sp_process_ready_" + std::to_string(::getpid());
  for (const auto& c : cases) {
    std::remove(ready.c_str());
    const int pid = StartProcess("/bin/sh", {"-c", c.script, ready});
    ASSERT_GT(pid, 0);
    int status = -2;
    if (c.stop) {
      // The shell has set its trap once the file exists.
      for (int i = 0; i < 1000 && !std::ifstream(ready).good(); ++i) SleepMs(10);
      EXPECT_FALSE(ProcessEnded(pid, status)) << c.script;
      EXPECT_TRUE(c.stop(pid));
    }
    EXPECT_EQ(EndStatus(pid), c.status) << c.script;
  }
  std::remove(ready.c_str());
  // Pid 0 and -1 are refused; passed to kill they would reach a process group or every process.
  EXPECT_FALSE(AskProcessToEnd(0));
  EXPECT_FALSE(KillProcess(-1));
}

TEST(Termination, RequestsAreTakenAndNotPassedOnToStartedPrograms) {
  // While this lives, SIGTERM is taken as a request instead of ending the test. TakeRequest
  // returns it once and then 0.
  TTerminationSignals signals;
  EXPECT_EQ(signals.TakeRequest(), 0);
  ASSERT_EQ(::raise(SIGTERM), 0);
  EXPECT_EQ(signals.TakeRequest(), SIGTERM);
  EXPECT_EQ(signals.TakeRequest(), 0);
  // A program started now may still be asked to end.
  const int pid = StartProcess("/bin/sh", {"-c", "while :; do sleep 0.05; done"});
  ASSERT_GT(pid, 0);
  EXPECT_TRUE(AskProcessToEnd(pid));
  // The child still ends on SIGTERM, giving 128 + 15 = 143.
  EXPECT_EQ(EndStatus(pid), 128 + SIGTERM);
}

}  // namespace
}  // namespace sp
