/*
 * Holds the platform-independent parts of TSharedSection: moves that leave the source empty, and
 * the closing order of unmapping before closing the object.
 */
#include "platform/sharedsection.h"

#include <utility>

// What the POSIX and the Windows sections share: ownership moves and the
// order of closing.
namespace sp {

TSharedSection::~TSharedSection() { Close(); }

TSharedSection::TSharedSection(TSharedSection&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)),
      ownsName_(std::exchange(other.ownsName_, false)),
      view_(std::exchange(other.view_, nullptr)),
      viewSize_(std::exchange(other.viewSize_, 0)),
      objectName_(std::move(other.objectName_)) {}

TSharedSection& TSharedSection::operator=(TSharedSection&& other) noexcept {
  if (this != &other) {
    // Closing first releases what this object held, so it is not leaked when overwritten.
    Close();
    fd_ = std::exchange(other.fd_, -1);
    ownsName_ = std::exchange(other.ownsName_, false);
    view_ = std::exchange(other.view_, nullptr);
    viewSize_ = std::exchange(other.viewSize_, 0);
    objectName_ = std::move(other.objectName_);
  }
  return *this;
}

int TSharedSection::UnmapView() {
  // On failure view_ stays set, so IsMapped still reports the mapping.
  if (const int error = UnmapPages()) return error;
  view_ = nullptr;
  viewSize_ = 0;
  return 0;
}

int TSharedSection::Close() {
  int result = 0;
  if (view_ != nullptr) {
    // The view fields are cleared even when unmapping failed, the object is closed regardless, and
    // the first error wins.
    result = UnmapView();
    view_ = nullptr;
    viewSize_ = 0;
  }
  const int closed = CloseObject();
  return result != 0 ? result : closed;
}

}  // namespace sp
