#include "platform/sharedsection.h"

#include <cerrno>

#include "platform/native_win.h"

#include <winternl.h>

namespace {

struct TSectionBasicInformation {
  void* baseAddress;
  ULONG allocationAttributes;
  LARGE_INTEGER maximumSize;
};
constexpr int kSectionBasicInformation = 0;

}  // namespace

extern "C" LONG NTAPI NtQuerySection(HANDLE section, int informationClass, void* information, SIZE_T length,
                                     SIZE_T* resultLength);

namespace sp {

namespace {

// The size the section was made with. A view's region (VirtualQuery) is
// rounded up to whole pages, so only the section itself knows its bytes.
int SectionSize(HANDLE section, int64_t& size) {
  TSectionBasicInformation information{};
  const LONG status = ::NtQuerySection(section, kSectionBasicInformation, &information, sizeof information, nullptr);
  if (status < 0) return ErrnoFromSystemError(::RtlNtStatusToDosError(status));
  size = information.maximumSize.QuadPart;
  return 0;
}

}  // namespace

// The host gives the kernel object's own name ("Local\Order42").
std::string SharedSectionObjectName(std::string_view sectionName) { return std::string(sectionName); }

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
  // Querying the section's size needs SECTION_QUERY beside the mapping rights.
  const DWORD rights = SECTION_QUERY | (access == TSectionAccess::Read ? FILE_MAP_READ : FILE_MAP_READ | FILE_MAP_WRITE);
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
  int64_t size = 0;
  if (const int error = SectionSize(IntToHandle(fd_), size)) return error;
  void* view = ::MapViewOfFile(IntToHandle(fd_), FILE_MAP_READ | FILE_MAP_WRITE, 0, 0, 0);
  if (!view) return LastErrno();
  view_ = static_cast<char*>(view);
  viewSize_ = size;
  return 0;
}

int TSharedSection::FlushView() {
  return ::FlushViewOfFile(view_, static_cast<SIZE_T>(viewSize_)) ? 0 : LastErrno();
}

int TSharedSection::UnmapPages() { return ::UnmapViewOfFile(view_) ? 0 : LastErrno(); }

int TSharedSection::CloseObject() {
  int result = 0;
  // The name goes with the last handle to the section, in whichever process.
  if (fd_ >= 0) {
    if (!::CloseHandle(IntToHandle(fd_)) && result == 0) result = LastErrno();
    fd_ = -1;
  }
  ownsName_ = false;
  return result;
}

}  // namespace sp
