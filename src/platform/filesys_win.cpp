/*
 * Implements the file-system helpers with the Windows wide-character API, converting each UTF-8
 * path with WideFromUtf8 and each failure to an errno. Permission bits are modelled by the
 * read-only attribute alone (ModeOf, ChangeMode). ListFolder, FolderListsEntry and CanOpenFolder
 * share VisitFolder, a listing walk driven by a callback. TReplacingFile writes a hidden temporary
 * with a random name beside the target. On Commit it flushes the temporary and swaps it in with
 * ReplaceFileW, or moves it with MoveFileExW when there is no target or the replace fails.
 */
#include "platform/filesys.h"

#include <fcntl.h>
#include <io.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <random>

#include "platform/filesyswalk.h"
#include "platform/leftovers.h"
#include "platform/native_win.h"

namespace sp {

namespace {

// Others may read, write, rename and delete a file we have open, as on the
// other platform; an opener that wants it alone then meets a sharing violation.
constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// Read-only stands for "no write permission bits".
uint32_t ModeOf(DWORD attributes) {
  // Folders always report 0777; files report 0444 when read-only and 0666 otherwise.
  if (attributes & FILE_ATTRIBUTE_DIRECTORY) return 0777;
  return (attributes & FILE_ATTRIBUTE_READONLY) ? 0444 : 0666;
}

// The C runtime descriptor takes over the handle. On failure the handle is closed here and EMFILE
// is reported, so the caller has nothing to close.
int DescriptorOf(HANDLE file, int flags, int& error) {
  const int fd = ::_open_osfhandle(reinterpret_cast<intptr_t>(file), flags | _O_BINARY);
  if (fd < 0) {
    ::CloseHandle(file);
    error = EMFILE;
    return -1;
  }
  error = 0;
  return fd;
}

}  // namespace

TPathStatus QueryPath(const std::string& path) {
  TPathStatus status;
  WIN32_FILE_ATTRIBUTE_DATA data{};
  if (!::GetFileAttributesExW(WideFromUtf8(path).c_str(), GetFileExInfoStandard, &data)) {
    status.error = LastErrno();
    return status;
  }
  status.isLink = (data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
  status.isFolder = (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
  status.mode = ModeOf(data.dwFileAttributes);
  // FILETIME counts 100 ns steps from 1601.
  const uint64_t ticks = (uint64_t{data.ftLastWriteTime.dwHighDateTime} << 32) | data.ftLastWriteTime.dwLowDateTime;
  // Dividing by 10,000,000 turns the 100 ns steps into whole seconds, and the subtraction moves
  // the count to the 1970 start that TPathStatus uses.
  status.modifiedSeconds = static_cast<int64_t>(ticks / 10000000) - 11644473600;
  return status;
}

namespace {

// Calls `visit(name, isFolder)` for every entry but "." and "..", until it
// returns false. 0 or the errno that ended the listing.
template <typename Visit>
int VisitFolder(const std::string& folder, Visit visit) {
  // An empty folder means the current one; "C:\data" becomes the pattern "C:\data\*", which
  // matches every entry.
  const std::wstring pattern = WideFromUtf8(folder.empty() ? std::string(".") : folder) + L"\\*";
  WIN32_FIND_DATAW entry{};
  const HANDLE find = ::FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &entry, FindExSearchNameMatch, nullptr, 0);
  if (find == INVALID_HANDLE_VALUE) return LastErrno();
  int error = 0;
  for (;;) {
    const std::wstring_view name = entry.cFileName;
    const bool dots = name == L"." || name == L"..";
    // The first entry comes from FindFirstFileExW, so each entry is visited before the next
    // FindNextFileW; a false from visit stops early and still returns 0.
    if (!dots && !visit(Utf8FromWide(name), (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0)) break;
    if (!::FindNextFileW(find, &entry)) {
      const DWORD end = ::GetLastError();
      // ERROR_NO_MORE_FILES is the normal end and gives 0; any other error ends the listing with
      // its errno.
      if (end != ERROR_NO_MORE_FILES) error = ErrnoFromSystemError(end);
      break;
    }
  }
  ::FindClose(find);
  return error;
}

}  // namespace

bool FolderListsEntry(const std::string& folder, const std::string& name, bool& isFolder) {
  isFolder = false;
  bool found = false;
  // The listing's own error is dropped, so an unreadable folder simply does not list the entry;
  // isFolder comes from the directory attribute alone.
  VisitFolder(folder, [&](const std::string& entry, bool folderEntry) {
    if (entry != name) return true;
    found = true;
    isFolder = folderEntry;
    return false;
  });
  return found;
}

bool CanOpenFolder(const std::string& path) {
  const DWORD attributes = ::GetFileAttributesW(WideFromUtf8(path).c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY)) return false;
  // Listing is the test of whether the folder can be opened: reading the first entry is enough,
  // and visit returns false at once so nothing more is read.
  return VisitFolder(path, [](const std::string&, bool) { return false; }) == 0;
}

bool CanWriteInFolder(const std::string& path) {
  // The process id in the probe's name keeps two processes that test the same folder at once from
  // colliding.
  const std::wstring probe =
      WideFromUtf8(path) + L"\\.sheetpull-probe-" + std::to_wstring(::GetCurrentProcessId());
  const HANDLE file = ::CreateFileW(probe.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                    FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  ::CloseHandle(file);
  return true;
}

int MakeFolder(const std::string& path) {
  return ::CreateDirectoryW(WideFromUtf8(path).c_str(), nullptr) ? 0 : LastErrno();
}

int RemoveFile(const std::string& path) { return ::DeleteFileW(WideFromUtf8(path).c_str()) ? 0 : LastErrno(); }

int RemoveFolder(const std::string& path) {
  return ::RemoveDirectoryW(WideFromUtf8(path).c_str()) ? 0 : LastErrno();
}

int ChangeMode(const std::string& path, uint32_t mode) {
  const std::wstring wide = WideFromUtf8(path);
  const DWORD attributes = ::GetFileAttributesW(wide.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return LastErrno();
  // Any write bit in mode clears read-only and none sets it, so 0644 clears it and 0444 sets it;
  // other attributes are kept.
  DWORD wanted = (mode & 0222) ? attributes & ~FILE_ATTRIBUTE_READONLY : attributes | FILE_ATTRIBUTE_READONLY;
  // A file left with no attributes at all is given FILE_ATTRIBUTE_NORMAL, the value that stands
  // for none.
  if (wanted == 0) wanted = FILE_ATTRIBUTE_NORMAL;
  return wanted == attributes || ::SetFileAttributesW(wide.c_str(), wanted) ? 0 : LastErrno();
}

int ListFolder(const std::string& path, std::vector<TFolderEntry>& entries) {
  // visit always returns true, so the whole folder is listed; entries read before an error stay in
  // `entries`.
  return VisitFolder(path, [&](const std::string& name, bool isFolder) {
    entries.push_back({name, isFolder});
    return true;
  });
}

int RemoveUnlessFolder(const std::string& path, bool& isFolder) {
  isFolder = false;
  const std::wstring wide = WideFromUtf8(path);
  const DWORD attributes = ::GetFileAttributesW(wide.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return LastErrno();
  // A link or junction to a folder is removed itself, never followed.
  if (attributes & FILE_ATTRIBUTE_REPARSE_POINT) return (attributes & FILE_ATTRIBUTE_DIRECTORY) ? RemoveFolder(path) : RemoveFile(path);
  if (!(attributes & FILE_ATTRIBUTE_DIRECTORY)) {
    // A read-only file cannot be deleted, so the attribute is cleared first; if that fails,
    // DeleteFileW reports the error.
    if (attributes & FILE_ATTRIBUTE_READONLY) ::SetFileAttributesW(wide.c_str(), attributes & ~FILE_ATTRIBUTE_READONLY);
    return RemoveFile(path);
  }
  isFolder = true;
  return 0;
}

int OpenFile(const std::string& path, TFileOpen mode, int& error) {
  DWORD access = GENERIC_READ | GENERIC_WRITE;
  DWORD disposition = OPEN_EXISTING;
  int flags = _O_RDWR;
  switch (mode) {
    case TFileOpen::Read: access = GENERIC_READ; flags = _O_RDONLY; break;
    case TFileOpen::ReadWrite: break;
    case TFileOpen::Always: disposition = OPEN_ALWAYS; break;
    case TFileOpen::Truncate: disposition = CREATE_ALWAYS; break;
  }
  const HANDLE file = ::CreateFileW(WideFromUtf8(path).c_str(), access, kShareAll, nullptr, disposition,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    error = LastErrno();
    return -1;
  }
  return DescriptorOf(file, flags, error);
}

int ReadWholeFile(const std::string& path, std::string& bytes) {
  const HANDLE file = ::CreateFileW(WideFromUtf8(path).c_str(), GENERIC_READ, kShareAll, nullptr, OPEN_EXISTING,
                                    FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
  if (file == INVALID_HANDLE_VALUE) return LastErrno();
  std::string content;
  char block[65536];
  int error = 0;
  for (;;) {
    DWORD got = 0;
    if (!::ReadFile(file, block, sizeof block, &got, nullptr)) {
      error = LastErrno();
      break;
    }
    if (got == 0) break;
    content.append(block, got);
  }
  ::CloseHandle(file);
  if (error == 0) bytes = std::move(content);
  return error;
}

TReplacingFile::~TReplacingFile() { Abandon(); }

void TReplacingFile::Abandon() {
  if (fd_ >= 0) ::_close(fd_);
  fd_ = -1;
  if (!temp_.empty()) ::DeleteFileW(WideFromUtf8(temp_).c_str());
  temp_.clear();
}

int TReplacingFile::Open(const std::string& target) {
  Abandon();
  target_ = target;
  // A hidden name beside the target, so the replace stays on one volume.
  const size_t cut = target_.find_last_of("/\\") + 1;  // 0 without a folder part
  std::random_device entropy;
  for (int attempt = 0; attempt < 100; ++attempt) {
    char suffix[16];
    // Eight hex digits come from random_device; a name clash tries another name, and after 100
    // clashes the result is EEXIST.
    std::snprintf(suffix, sizeof suffix, ".%08x", static_cast<unsigned>(entropy()));
    const std::string name = target_.substr(0, cut) + "." + target_.substr(cut) + suffix;
    // CREATE_NEW never reuses an existing file, and sharing only reads keeps other writers out
    // while the content is written.
    const HANDLE file = ::CreateFileW(WideFromUtf8(name).c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ,
                                      nullptr, CREATE_NEW, FILE_ATTRIBUTE_HIDDEN, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
      if (::GetLastError() == ERROR_FILE_EXISTS) continue;
      return LastErrno();
    }
    int error = 0;
    fd_ = DescriptorOf(file, _O_RDWR, error);
    if (fd_ < 0) {
      ::DeleteFileW(WideFromUtf8(name).c_str());
      return error;
    }
    temp_ = name;
    RemoveAbandonedTemporaries(target_.substr(0, cut), target_.substr(cut), name.substr(cut), 8);
    return 0;
  }
  return EEXIST;
}

int TReplacingFile::Write(const void* data, size_t size) {
  if (fd_ < 0) return EBADF;
  const HANDLE file = reinterpret_cast<HANDLE>(::_get_osfhandle(fd_));
  const char* p = static_cast<const char*>(data);
  while (size > 0) {
    // WriteFile takes a DWORD count, so large buffers are written in parts of at most 1 << 30
    // bytes.
    const DWORD part = static_cast<DWORD>(std::min<size_t>(size, 1u << 30));
    DWORD put = 0;
    if (!::WriteFile(file, p, part, &put, nullptr)) return LastErrno();
    if (put == 0) return ENOSPC;
    p += put;
    size -= put;
  }
  return 0;
}

int TReplacingFile::Commit() {
  if (fd_ < 0) return EBADF;
  const std::wstring target = WideFromUtf8(target_);
  const std::wstring temp = WideFromUtf8(temp_);
  // The attributes are read before the swap, so the new file can take them and a folder at the
  // target is refused.
  const DWORD old = ::GetFileAttributesW(target.c_str());
  if (old != INVALID_FILE_ATTRIBUTES && (old & FILE_ATTRIBUTE_DIRECTORY)) {
    Abandon();
    return EISDIR;
  }
  int error = ::FlushFileBuffers(reinterpret_cast<HANDLE>(::_get_osfhandle(fd_))) ? 0 : LastErrno();
  ::_close(fd_);
  fd_ = -1;
  if (error == 0) {
    // The new file takes the old one's attributes (read-only, hidden, ...).
    ::SetFileAttributesW(temp.c_str(), old == INVALID_FILE_ATTRIBUTES ? FILE_ATTRIBUTE_NORMAL : old);
    // ReplaceFile keeps the old file's identity (security, streams, links
    // through it); a new target, or a volume without it, takes the move.
    const bool replaced = old != INVALID_FILE_ATTRIBUTES &&
                          ::ReplaceFileW(target.c_str(), temp.c_str(), nullptr, REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr);
    // MOVEFILE_WRITE_THROUGH returns only once the move is on disk; if the move fails, the
    // temporary is still there and Abandon below deletes it.
    if (!replaced && !::MoveFileExW(temp.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
      error = LastErrno();
  }
  if (error != 0) {
    Abandon();
    return error;
  }
  temp_.clear();
  return 0;
}

int ReplaceFileContent(const std::string& target, std::string_view bytes) {
  TReplacingFile file;
  int error = file.Open(target);
  if (error == 0) error = file.Write(bytes.data(), bytes.size());
  if (error == 0) error = file.Commit();
  return error;
}

// A pipe's buffer is fixed when it is made.
void WidenPipe(int, size_t) {}

std::string EnvironmentText(const char* name) {
  const wchar_t* value = ::_wgetenv(WideFromUtf8(name).c_str());
  return value ? Utf8FromWide(value) : std::string();
}

// The C runtime keeps its own copy of the environment; started programs get
// the system's. Both are set.
void SetEnvironmentText(const char* name, const std::string& value) {
  const std::wstring wideName = WideFromUtf8(name);
  const std::wstring wideValue = WideFromUtf8(value);
  ::SetEnvironmentVariableW(wideName.c_str(), wideValue.c_str());
  ::_wputenv_s(wideName.c_str(), wideValue.c_str());
}

void RemoveEnvironmentText(const char* name) {
  const std::wstring wideName = WideFromUtf8(name);
  ::SetEnvironmentVariableW(wideName.c_str(), nullptr);
  ::_wputenv_s(wideName.c_str(), L"");
}

std::string MakeUniqueFolder(const std::string& prefix, int& error) {
  static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  static std::atomic<uint32_t> counter{0};
  for (int attempt = 0; attempt < 100; ++attempt) {
    // The seed mixes the process id, the milliseconds since boot and a counter, so attempts within
    // one tick and calls from parallel threads still differ.
    uint64_t seed = (static_cast<uint64_t>(::GetCurrentProcessId()) << 32) ^ ::GetTickCount64() ^
                    (static_cast<uint64_t>(counter.fetch_add(1)) * 0x9E3779B97F4A7C15ull);
    std::string path = prefix;
    // Six base-36 digits are taken from the low end of the seed; a seed of 37 gives "bbaaaa".
    for (int k = 0; k < 6; ++k, seed /= 36) path += kLetters[seed % 36];
    if (::CreateDirectoryW(WideFromUtf8(path).c_str(), nullptr)) return path;
    // Only a name clash is retried; any other failure ends at once, and 100 clashes give EEXIST.
    if (::GetLastError() != ERROR_ALREADY_EXISTS) {
      error = LastErrno();
      return std::string();
    }
  }
  error = EEXIST;
  return std::string();
}

std::string SystemTempFolder() {
  wchar_t buffer[MAX_PATH + 1] = {};
  const DWORD length = ::GetTempPathW(MAX_PATH + 1, buffer);
  std::string folder = Utf8FromWide(std::wstring_view(buffer, length));
  while (folder.size() > 3 && (folder.back() == '\\' || folder.back() == '/')) folder.pop_back();
  return folder;
}

}  // namespace sp
