#include "platform/sharedsection.h"

#include <cerrno>
#include <utility>

#include "platform/native_win.h"

namespace sp {

// The host gives the kernel object's own name ("Local\Order42").
std::string SharedSectionObjectName(std::string_view sectionName) { return std::string(sectionName); }

TSharedSection::~TSharedSection() { Close(); }

TSharedSection::TSharedSection(TSharedSection&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)),
      ownsName_(std::exchange(other.ownsName_, false)),
      view_(std::exchange(other.view_, nullptr)),
      viewSize_(std::exchange(other.viewSize_, 0)),
      objectName_(std::move(other.objectName_)) {}

TSharedSection& TSharedSection::operator=(TSharedSection&& other) noexcept {
  if (this != &other) {
    Close();
    fd_ = std::exchange(other.fd_, -1);
    ownsName_ = std::exchange(other.ownsName_, false);
    view_ = std::exchange(other.view_, nullptr);
    viewSize_ = std::exchange(other.viewSize_, 0);
    objectName_ = std::move(other.objectName_);
  }
  return *this;
}

int TSharedSection::Create(std::string_view name, int64_t size) {
  if (size <= 0) return EINVAL;
  std::string objectName = SharedSectionObjectName(name);
  const auto wide = static_cast<uint64_t>(size);
  const HANDLE mapping = ::CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE,
                                              static_cast<DWORD>(wide >> 32), static_cast<DWORD>(wide),
                                              WideFromUtf8(objectName).c_str());
  if (!mapping) return LastErrno();
  // An existing section is handed back open; we want only a new one.
  if (::GetLastError() == ERROR_ALREADY_EXISTS) {
    ::CloseHandle(mapping);
    return EEXIST;
  }
  fd_ = HandleToInt(mapping);
  ownsName_ = true;
  objectName_ = std::move(objectName);
  return 0;
}

int TSharedSection::Open(std::string_view name, TSectionAccess access) {
  std::string objectName = SharedSectionObjectName(name);
  const DWORD rights = access == TSectionAccess::Read ? FILE_MAP_READ : FILE_MAP_READ | FILE_MAP_WRITE;
  const HANDLE mapping = ::OpenFileMappingW(rights, FALSE, WideFromUtf8(objectName).c_str());
  if (!mapping) return LastErrno();
  fd_ = HandleToInt(mapping);
  ownsName_ = false;
  objectName_ = std::move(objectName);
  return 0;
}

int TSharedSection::CheckNamePublished() const {
  const HANDLE named = ::OpenFileMappingW(FILE_MAP_READ, FALSE, WideFromUtf8(objectName_).c_str());
  if (!named) return LastErrno();
  // A name lives as long as a handle to its section: while ours is open the
  // name cannot go to another section, unless ours was closed by its creator
  // and a new one made; CompareObjectHandles tells, where the system has it.
  using TCompare = BOOL(WINAPI*)(HANDLE, HANDLE);
  static const auto compare = reinterpret_cast<TCompare>(
      reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleW(L"kernelbase.dll"), "CompareObjectHandles")));
  int error = 0;
  if (compare && !compare(named, IntToHandle(fd_))) error = ESTALE;
  ::CloseHandle(named);
  return error;
}

int TSharedSection::MapView() {
  void* view = ::MapViewOfFile(IntToHandle(fd_), FILE_MAP_READ | FILE_MAP_WRITE, 0, 0, 0);
  if (!view) return LastErrno();
  // The section's size is the view's: whole pages from the section's start.
  MEMORY_BASIC_INFORMATION region{};
  if (::VirtualQuery(view, &region, sizeof region) == 0) {
    const int error = LastErrno();
    ::UnmapViewOfFile(view);
    return error;
  }
  view_ = static_cast<char*>(view);
  viewSize_ = static_cast<int64_t>(region.RegionSize);
  return 0;
}

int TSharedSection::FlushView() {
  return ::FlushViewOfFile(view_, static_cast<SIZE_T>(viewSize_)) ? 0 : LastErrno();
}

int TSharedSection::UnmapView() {
  if (!::UnmapViewOfFile(view_)) return LastErrno();
  view_ = nullptr;
  viewSize_ = 0;
  return 0;
}

int TSharedSection::Close() {
  int result = 0;
  if (view_ != nullptr) {
    result = UnmapView();
    view_ = nullptr;
    viewSize_ = 0;
  }
  // The name goes with the last handle to the section, in whichever process.
  if (fd_ >= 0) {
    if (!::CloseHandle(IntToHandle(fd_)) && result == 0) result = LastErrno();
    fd_ = -1;
  }
  ownsName_ = false;
  return result;
}

}  // namespace sp
