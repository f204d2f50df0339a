// Starting other programs. A program gets an argument vector that goes to the
// new process as it stands: no shell ever parses a command line, so no text
// (a file name, say) can smuggle in a command.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace sp {

// Starts `program` (a path, or a name searched in PATH) with `arguments`.
// Returns the process number, 0 when the start failed (missing or not
// executable program included).
int StartProcess(const std::string& program, const std::vector<std::string>& arguments);

// As StartProcess, with the program's standard input on the null device and
// its standard output and error written to the files `outputPath` and
// `errorPath` (native paths, created or emptied).
int StartProcessWithOutput(const std::string& program, const std::vector<std::string>& arguments,
                           const std::string& outputPath, const std::string& errorPath);

// True while the process runs. Reaps it when it has ended.
bool ProcessRunning(int pid);

// Waits until the process has ended and returns its exit status (128 + signal
// when it was killed, -1 when it is not our child).
int WaitProcess(int pid);

// Without waiting: true when the process has ended (it is reaped, and
// `exitStatus` is set as WaitProcess gives it), false while it runs.
bool ProcessEnded(int pid, int& exitStatus);

// Asks a process to end (SIGTERM), so it can close as it would when its
// window is closed. False when there is no such process.
bool AskProcessToEnd(int pid);
// Ends a process at once (SIGKILL). False when there is no such process.
bool KillProcess(int pid);

// The running program's process number.
int ProcessId();

// Leaves the starting program's session and output (a new session; standard
// input and output on the null device), so a helper program outlives the
// program that started it and holds none of its files open.
void DetachFromSession();

// Path of the running program's file.
std::string ExecutablePath();

// What a program file's name ends with: ".exe" on Windows, nothing on POSIX.
#ifdef _WIN32
inline constexpr std::string_view kProgramFileSuffix = ".exe";
#else
inline constexpr std::string_view kProgramFileSuffix = "";
#endif

// Standard output and error pass their bytes unchanged, so a program's
// output is the same on every platform (Windows' C runtime would write "\n"
// as "\r\n").
void UseBinaryStandardOutput();

}  // namespace sp
