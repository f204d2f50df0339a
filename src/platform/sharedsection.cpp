/*
 * Implements the POSIX side of a named shared memory section. The section name becomes a shm
 * object name, Create or Open gets a descriptor, MapView maps the whole object, and CloseObject
 * closes it and unlinks the name only when Create made it. fd_, ownsName_ and objectName_ are set
 * only after every step of Create or Open has succeeded, so a failure leaves the object as it was.
 */
#include "platform/sharedsection.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace sp {

std::string SharedSectionObjectName(std::string_view sectionName) {
  std::string name = "/";
  name.reserve(sectionName.size() + 1);
  // Both slashes become underscores so the result is one component after the leading slash:
  // "a/b\c" gives "/a_b_c".
  for (char c : sectionName) name += (c == '\\' || c == '/') ? '_' : c;
  return name;
}

int TSharedSection::Create(std::string_view name, int64_t size) {
  if (size <= 0) return EINVAL;
  std::string objectName = SharedSectionObjectName(name);
  const int fd = ::shm_open(objectName.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) return errno;
  // The umask cannot widen 0600, but a narrower one must not lock the owner out.
  if (::fchmod(fd, 0600) != 0 || ::ftruncate(fd, static_cast<off_t>(size)) != 0) {
    // errno is saved before close and shm_unlink can overwrite it, and the half-made object is
    // unlinked so the name is free again.
    const int error = errno;
    ::close(fd);
    ::shm_unlink(objectName.c_str());
    return error;
  }
  fd_ = fd;
  ownsName_ = true;
  objectName_ = std::move(objectName);
  return 0;
}

int TSharedSection::Open(std::string_view name, TSectionAccess access) {
  std::string objectName = SharedSectionObjectName(name);
  const int flags = (access == TSectionAccess::Read ? O_RDONLY : O_RDWR) | O_CLOEXEC;
  const int fd = ::shm_open(objectName.c_str(), flags, 0);
  if (fd < 0) return errno;
  fd_ = fd;
  ownsName_ = false;
  objectName_ = std::move(objectName);
  return 0;
}

int TSharedSection::CheckNamePublished() const {
  const int fd = ::shm_open(objectName_.c_str(), O_RDONLY | O_CLOEXEC, 0);
  if (fd < 0) return errno;
  // Matching device and inode of a fresh open by name against our descriptor tells whether the
  // name still leads to this object.
  struct stat named {}, ours {};
  int error = 0;
  if (::fstat(fd, &named) != 0 || ::fstat(fd_, &ours) != 0)
    error = errno;
  else if (named.st_dev != ours.st_dev || named.st_ino != ours.st_ino)
    error = ESTALE;
  ::close(fd);
  return error;
}

int TSharedSection::MapView() {
  struct stat info {};
  if (::fstat(fd_, &info) != 0) return errno;
  // An empty object cannot be mapped; mmap would say EINVAL as well.
  if (info.st_size <= 0) return EINVAL;
  // The length comes from fstat, so an opener maps exactly the size the creator set with
  // ftruncate.
  void* view = ::mmap(nullptr, static_cast<size_t>(info.st_size), PROT_READ | PROT_WRITE, MAP_SHARED, fd_, 0);
  if (view == MAP_FAILED) return errno;
  view_ = static_cast<char*>(view);
  viewSize_ = info.st_size;
  return 0;
}

int TSharedSection::FlushView() {
  return ::msync(view_, static_cast<size_t>(viewSize_), MS_SYNC) == 0 ? 0 : errno;
}

int TSharedSection::UnmapPages() { return ::munmap(view_, static_cast<size_t>(viewSize_)) == 0 ? 0 : errno; }

int TSharedSection::CloseObject() {
  int result = 0;
  if (fd_ >= 0) {
    // fd_ is cleared even when close fails, so a second Close never closes it again; result keeps
    // only the first failure.
    if (::close(fd_) != 0 && result == 0) result = errno;
    fd_ = -1;
  }
  if (ownsName_) {
    // Only a section made by Create unlinks its name; an opened one leaves it for its creator.
    if (::shm_unlink(objectName_.c_str()) != 0 && result == 0) result = errno;
    ownsName_ = false;
  }
  return result;
}

}  // namespace sp
