// Runs a program for a test and collects what it printed. The program gets
// an argument vector and the test's environment; its output goes to files in
// a scratch folder.
// A program still running after `giveUpMs` is killed and the wait fails the
// test: a hang detector, not a timing check.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/filesys.h"
#include "platform/process.h"
#include "testing/scratchfolder.h"

namespace sp::testing {

struct TProgramRun {
  int status = -1;  // exit status, 128 + signal when killed
  std::string out;
  std::string err;
};

class TProgram {
 public:
  TProgram(const std::string& program, const std::vector<std::string>& arguments) : program_(program) {
    pid_ = StartProcessWithOutput(program, arguments, folder_ / "out", folder_ / "err");
    EXPECT_GT(pid_, 0) << program;
  }
  ~TProgram() {
    if (pid_ > 0 && !ended_) Wait(0);
  }
  TProgram(const TProgram&) = delete;
  TProgram& operator=(const TProgram&) = delete;

  int Pid() const { return pid_; }
  TProgramRun Wait(int giveUpMs = 60000) {
    TProgramRun run;
    if (pid_ <= 0) return run;
    const uint64_t start = TickCount();
    while (!ProcessEnded(pid_, run.status)) {
      if (TickCount() - start > static_cast<uint64_t>(giveUpMs)) {
        KillProcess(pid_);
        run.status = WaitProcess(pid_);
        ADD_FAILURE() << program_ << " still ran after " << giveUpMs << " ms";
        break;
      }
      SleepMs(10);
    }
    ended_ = true;
    ReadWholeFile(folder_ / "out", run.out);
    ReadWholeFile(folder_ / "err", run.err);
    return run;
  }

 private:
  std::string program_;
  TScratchFolder folder_;
  int pid_ = 0;
  bool ended_ = false;
};

inline TProgramRun RunProgram(const std::string& program, const std::vector<std::string>& arguments,
                              int giveUpMs = 60000) {
  return TProgram(program, arguments).Wait(giveUpMs);
}

}  // namespace sp::testing
