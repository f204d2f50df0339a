// Runs a program to its end for a test and collects what it printed. The
// program gets an argument vector (through "sh -c 'exec ...'" only to send
// its output to files) and the test's environment. A program still running
// after `giveUpMs` is killed and the run fails the test: a hang detector,
// not a timing check.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/filesys.h"
#include "platform/process.h"
#include "testing/scratch_folder.h"

namespace sp::testing {

struct TProgramRun {
  int status = -1;  // exit status, 128 + signal when killed
  std::string out;
  std::string err;
};

inline TProgramRun RunProgram(const std::string& program, const std::vector<std::string>& arguments,
                              int giveUpMs = 60000) {
  TScratchFolder folder;
  std::vector<std::string> shell = {"-c", "exec \"$@\" >\"$0.out\" 2>\"$0.err\"", folder / "", program};
  shell.insert(shell.end(), arguments.begin(), arguments.end());
  TProgramRun run;
  const int pid = StartProcess("/bin/sh", shell);
  EXPECT_GT(pid, 0) << program;
  if (pid <= 0) return run;
  const uint64_t start = TickCount();
  while (!ProcessEnded(pid, run.status)) {
    if (TickCount() - start > static_cast<uint64_t>(giveUpMs)) {
      KillProcess(pid);
      run.status = WaitProcess(pid);
      ADD_FAILURE() << program << " still ran after " << giveUpMs << " ms";
      break;
    }
    SleepMs(10);
  }
  ReadWholeFile(folder / ".out", run.out);
  ReadWholeFile(folder / ".err", run.err);
  return run;
}

}  // namespace sp::testing
