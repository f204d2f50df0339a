/*
 * POSIX process control. posix_spawnp starts programs with a reset signal state and optional
 * redirections, waitpid reaps children and yields exit statuses, and kill sends SIGTERM or
 * SIGKILL. Pids travel as int, and 0 means a failed start. ProcessRunning, WaitProcess and
 * ProcessEnded each reap a child they see end, so only the first of them to do so gets its real
 * status.
 */
#include "platform/process.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <climits>

extern char** environ;

namespace sp {

namespace {

// argv points into `program` and `arguments`, so both must outlive the posix_spawnp call; the
// program text is repeated as argv[0].
int Spawn(const std::string& program, const std::vector<std::string>& arguments,
          const posix_spawn_file_actions_t* files) {
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const auto& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  // The new program starts with no signal blocked and the signals a caller
  // may watch or ignore (termination requests, SIGPIPE) at their defaults:
  // a program that watches its own termination requests must not pass that
  // on, or the programs it starts could never be asked to end.
  posix_spawnattr_t attributes;
  ::posix_spawnattr_init(&attributes);
  sigset_t none, defaults;
  sigemptyset(&none);
  sigemptyset(&defaults);
  for (int s : {SIGTERM, SIGINT, SIGHUP, SIGPIPE}) sigaddset(&defaults, s);
  ::posix_spawnattr_setsigmask(&attributes, &none);
  ::posix_spawnattr_setsigdefault(&attributes, &defaults);
  ::posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
  pid_t pid = 0;
  const int error = ::posix_spawnp(&pid, program.c_str(), files, &attributes, argv.data(), environ);
  ::posix_spawnattr_destroy(&attributes);
  // posix_spawnp reports failure through its return value, not errno; any nonzero value becomes
  // the pid 0.
  return error == 0 ? static_cast<int>(pid) : 0;
}

}  // namespace

int StartProcess(const std::string& program, const std::vector<std::string>& arguments) {
  return Spawn(program, arguments, nullptr);
}

int StartProcessWithOutput(const std::string& program, const std::vector<std::string>& arguments,
                           const std::string& outputPath, const std::string& errorPath) {
  // The actions run in the child in order before the program starts: fd 0 from /dev/null, and fds
  // 1 and 2 created or truncated with mode 0666 less the umask.
  posix_spawn_file_actions_t files;
  ::posix_spawn_file_actions_init(&files);
  ::posix_spawn_file_actions_addopen(&files, 0, "/dev/null", O_RDONLY, 0);
  ::posix_spawn_file_actions_addopen(&files, 1, outputPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
  ::posix_spawn_file_actions_addopen(&files, 2, errorPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
  const int pid = Spawn(program, arguments, &files);
  ::posix_spawn_file_actions_destroy(&files);
  return pid;
}

bool ProcessRunning(int pid) {
  if (pid <= 0) return false;
  int status = 0;
  // With WNOHANG, 0 means still running, and the pid itself means it ended and has now been
  // reaped.
  const pid_t r = ::waitpid(pid, &status, WNOHANG);
  if (r == 0) return true;
  if (r == pid) return false;
  // ECHILD means the process is not our child or was already reaped, so kill with signal 0 only
  // checks that a process with that number exists. Any other waitpid error counts as not running.
  return errno != ECHILD ? false : ::kill(pid, 0) == 0;
}

namespace {

int ExitStatusOf(int status) {
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  // A process killed by signal n gives 128 + n, so SIGKILL (9) gives 137; any other status gives
  // -1.
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return -1;
}

}  // namespace

int WaitProcess(int pid) {
  int status = 0;
  pid_t r;
  // The wait is retried when a signal interrupts it, since EINTR says nothing about the child.
  do r = ::waitpid(pid, &status, 0);
  while (r < 0 && errno == EINTR);
  if (r != pid) return -1;
  return ExitStatusOf(status);
}

bool ProcessEnded(int pid, int& exitStatus) {
  int status = 0;
  pid_t r;
  do r = ::waitpid(pid, &status, WNOHANG);
  while (r < 0 && errno == EINTR);
  if (r == 0) return false;
  // A failed waitpid, as for a child that is not ours or was already reaped, still counts as ended
  // with status -1, so pollers stop waiting.
  exitStatus = r == pid ? ExitStatusOf(status) : -1;
  return true;
}

bool AskProcessToEnd(int pid) { return pid > 0 && ::kill(pid, SIGTERM) == 0; }

bool KillProcess(int pid) { return pid > 0 && ::kill(pid, SIGKILL) == 0; }

int ProcessId() { return static_cast<int>(::getpid()); }

std::string ExecutablePath() {
  char buffer[PATH_MAX];
  const ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
  // readlink does not terminate the text, so the returned length builds the string; a failure
  // gives an empty path.
  return n > 0 ? std::string(buffer, static_cast<size_t>(n)) : std::string();
}

// Nothing to do: POSIX streams already pass their bytes unchanged.
void UseBinaryStandardOutput() {}

void DetachFromSession() {
  ::setsid();
  const int null = ::open("/dev/null", O_RDWR | O_CLOEXEC);
  if (null < 0) return;
  // dup2 closes whatever fds 0 to 2 held, and the duplicates do not inherit O_CLOEXEC, so they
  // survive exec while the temporary descriptor is closed.
  for (int fd = 0; fd <= 2; ++fd) ::dup2(null, fd);
  ::close(null);
}

}  // namespace sp
