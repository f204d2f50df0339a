#include "platform/process.h"

#include <fcntl.h>
#include <io.h>

#include <cstdio>
#include <map>
#include <mutex>

#include "platform/native_win.h"

namespace sp {

namespace {

// The handles of the processes this program started, by process number, so
// that their end and exit code can be had until they are waited for.
std::mutex childrenMutex;
std::map<int, HANDLE>& Children() {
  static std::map<int, HANDLE> children;
  return children;
}

HANDLE ChildHandle(int pid) {
  std::lock_guard lock(childrenMutex);
  const auto found = Children().find(pid);
  return found == Children().end() ? nullptr : found->second;
}

void ForgetChild(int pid) {
  std::lock_guard lock(childrenMutex);
  const auto found = Children().find(pid);
  if (found == Children().end()) return;
  ::CloseHandle(found->second);
  Children().erase(found);
}

// One argument as the C runtime's command-line parser (CommandLineToArgvW)
// gives it back: quoted when it is empty or holds a space, tab or quote;
// backslashes doubled where they precede a quote.
void AppendQuoted(std::wstring& line, const std::wstring& argument) {
  if (!argument.empty() && argument.find_first_of(L" \t\n\v\"") == std::wstring::npos) {
    line += argument;
    return;
  }
  line += L'"';
  size_t backslashes = 0;
  for (const wchar_t c : argument) {
    if (c == L'\\') {
      ++backslashes;
      continue;
    }
    if (c == L'"') backslashes = backslashes * 2 + 1;
    line.append(backslashes, L'\\');
    backslashes = 0;
    line += c;
  }
  line.append(backslashes * 2, L'\\');
  line += L'"';
}

std::wstring CommandLineOf(const std::string& program, const std::vector<std::string>& arguments) {
  std::wstring line;
  AppendQuoted(line, WideFromUtf8(program));
  for (const auto& argument : arguments) {
    line += L' ';
    AppendQuoted(line, WideFromUtf8(argument));
  }
  return line;
}

}  // namespace

namespace {

// Starts the program with the handles of STARTUP (inherited when it names
// any) and keeps its process handle for the waits.
int Create(const std::string& program, const std::vector<std::string>& arguments, STARTUPINFOW& startup) {
  std::wstring line = CommandLineOf(program, arguments);
  startup.cb = sizeof startup;
  PROCESS_INFORMATION started{};
  const BOOL inherit = (startup.dwFlags & STARTF_USESTDHANDLES) != 0;
  // A group of its own, so that AskProcessToEnd can send it Ctrl+Break
  // without reaching this program too.
  if (!::CreateProcessW(nullptr, line.data(), nullptr, nullptr, inherit,
                        CREATE_NEW_PROCESS_GROUP | CREATE_UNICODE_ENVIRONMENT, nullptr, nullptr, &startup, &started))
    return 0;
  ::CloseHandle(started.hThread);
  std::lock_guard lock(childrenMutex);
  Children()[static_cast<int>(started.dwProcessId)] = started.hProcess;
  return static_cast<int>(started.dwProcessId);
}

HANDLE InheritableFile(const std::string& path, DWORD access, DWORD disposition) {
  SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  return ::CreateFileW(WideFromUtf8(path).c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                       &inherit, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
}

}  // namespace

int StartProcess(const std::string& program, const std::vector<std::string>& arguments) {
  STARTUPINFOW startup{};
  return Create(program, arguments, startup);
}

int StartProcessWithOutput(const std::string& program, const std::vector<std::string>& arguments,
                           const std::string& outputPath, const std::string& errorPath) {
  STARTUPINFOW startup{};
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = InheritableFile("NUL", GENERIC_READ, OPEN_EXISTING);
  startup.hStdOutput = InheritableFile(outputPath, GENERIC_WRITE, CREATE_ALWAYS);
  startup.hStdError = InheritableFile(errorPath, GENERIC_WRITE, CREATE_ALWAYS);
  int pid = 0;
  if (startup.hStdInput != INVALID_HANDLE_VALUE && startup.hStdOutput != INVALID_HANDLE_VALUE &&
      startup.hStdError != INVALID_HANDLE_VALUE)
    pid = Create(program, arguments, startup);
  for (HANDLE file : {startup.hStdInput, startup.hStdOutput, startup.hStdError})
    if (file != INVALID_HANDLE_VALUE) ::CloseHandle(file);
  return pid;
}

bool ProcessRunning(int pid) {
  if (pid <= 0) return false;
  if (const HANDLE child = ChildHandle(pid)) return ::WaitForSingleObject(child, 0) == WAIT_TIMEOUT;
  const HANDLE other = ::OpenProcess(SYNCHRONIZE, FALSE, static_cast<DWORD>(pid));
  if (!other) return false;
  const bool running = ::WaitForSingleObject(other, 0) == WAIT_TIMEOUT;
  ::CloseHandle(other);
  return running;
}

namespace {

int ExitStatusOf(HANDLE child) {
  DWORD code = 0;
  return ::GetExitCodeProcess(child, &code) ? static_cast<int>(code) : -1;
}

}  // namespace

int WaitProcess(int pid) {
  const HANDLE child = ChildHandle(pid);
  if (!child) return -1;
  ::WaitForSingleObject(child, INFINITE);
  const int status = ExitStatusOf(child);
  ForgetChild(pid);
  return status;
}

bool ProcessEnded(int pid, int& exitStatus) {
  const HANDLE child = ChildHandle(pid);
  if (!child) {
    exitStatus = -1;
    return true;
  }
  if (::WaitForSingleObject(child, 0) == WAIT_TIMEOUT) return false;
  exitStatus = ExitStatusOf(child);
  ForgetChild(pid);
  return true;
}

bool AskProcessToEnd(int pid) {
  if (pid <= 0 || !ProcessRunning(pid)) return false;
  // A program that watches for requests has its event; any other gets Ctrl+Break.
  if (const HANDLE event =
          ::OpenEventW(EVENT_MODIFY_STATE, FALSE, TerminationEventName(static_cast<DWORD>(pid)).c_str())) {
    const bool set = ::SetEvent(event);
    ::CloseHandle(event);
    return set;
  }
  return ::GenerateConsoleCtrlEvent(CTRL_BREAK_EVENT, static_cast<DWORD>(pid));
}

bool KillProcess(int pid) {
  if (pid <= 0) return false;
  const HANDLE process = ::OpenProcess(PROCESS_TERMINATE, FALSE, static_cast<DWORD>(pid));
  if (!process) return false;
  // The status a killed process has on the other platform (128 + SIGKILL).
  const bool killed = ::TerminateProcess(process, 137);
  ::CloseHandle(process);
  return killed;
}

int ProcessId() { return static_cast<int>(::GetCurrentProcessId()); }

std::string ExecutablePath() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = ::GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length == 0) return {};
    if (length < path.size()) return Utf8FromWide(std::wstring_view(path.data(), length));
    path.resize(path.size() * 2);
  }
}

void UseBinaryStandardOutput() {
  std::fflush(stdout);
  std::fflush(stderr);
  ::_setmode(::_fileno(stdout), _O_BINARY);
  ::_setmode(::_fileno(stderr), _O_BINARY);
}

void DetachFromSession() {
  // No console of the starter to share; standard handles on the null device.
  ::FreeConsole();
  const HANDLE null = ::CreateFileW(L"NUL", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                    OPEN_EXISTING, 0, nullptr);
  if (null == INVALID_HANDLE_VALUE) return;
  ::SetStdHandle(STD_INPUT_HANDLE, null);
  ::SetStdHandle(STD_OUTPUT_HANDLE, null);
  ::SetStdHandle(STD_ERROR_HANDLE, null);
}

}  // namespace sp
