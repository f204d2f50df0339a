// A named section of shared memory that two processes map under one name: the
// host creates it and fills it, the module opens it by name and reads and
// writes its bytes in place. It stands on POSIX shared memory objects, on
// Windows on named file mappings.
//
// Name rule: the section "Local\Order42" is the shared memory object
// "/Local_Order42", i.e. "/" followed by the name with every "\" and "/"
// replaced by "_". Names are compared byte for byte, case-sensitively. On
// Windows the name is the mapping's own name. A view is as large as the
// section was made, on both (not rounded up to whole pages).
//
// Every operation returns 0 or the errno of the failing call, so that callers
// can build their own error texts; nothing here raises.
//
// Ownership: the object owns the descriptor and the view. A section made with
// Create also owns its name and removes it again at Close (the memory stays
// alive while other processes still have it mapped); one opened with Open
// never removes the name.
// Not thread-safe; one object is used by one thread at a time.
#pragma once

#include <cerrno>
#include <cstdint>
#include <string>
#include <string_view>

// CheckNamePublished's "the name now refers to another object"; the Windows
// C runtime has no such errno, so it gets Linux's number.
#ifndef ESTALE
#define ESTALE 116
#endif

namespace sp {

enum class TSectionAccess { Read, Write, All };

// The shared memory object name of a section name (see the name rule above).
std::string SharedSectionObjectName(std::string_view sectionName);

class TSharedSection {
 public:
  TSharedSection() = default;
  ~TSharedSection();  // Close, errors ignored
  TSharedSection(TSharedSection&& other) noexcept;
  TSharedSection& operator=(TSharedSection&& other) noexcept;
  TSharedSection(const TSharedSection&) = delete;
  TSharedSection& operator=(const TSharedSection&) = delete;

  // Host side. Creates a new section of `size` zero bytes, readable and
  // writable by the owner only (0600). A name that exists already is refused
  // (EEXIST), so no other user can hand us a section prepared beforehand.
  // REQUIRES: !IsOpen(), size > 0.
  int Create(std::string_view name, int64_t size);
  // Module side. Opens an existing section; an absent one gives ENOENT.
  // Read access opens the object read-only; Write and All open it read-write.
  // REQUIRES: !IsOpen().
  int Open(std::string_view name, TSectionAccess access);

  // Maps the whole section for reading and writing (a section opened with
  // Read access therefore fails with EACCES). REQUIRES: IsOpen(), !IsMapped().
  int MapView();
  // Writes the view's pages back (msync). REQUIRES: IsMapped().
  int FlushView();
  int UnmapView();
  // Unmaps a view still mapped, closes the descriptor and, for a created
  // section, removes the name. Returns the first failure; the object is
  // closed afterwards in any case.
  int Close();

  // 0 while the name still refers to this object; ENOENT once the name was
  // removed (the memory lives on for whoever has it mapped, but nobody can
  // find it any more), ESTALE when the name now refers to another object,
  // another errno when it cannot be told. REQUIRES: IsOpen().
  int CheckNamePublished() const;

  bool IsOpen() const { return fd_ >= 0; }
  bool IsMapped() const { return view_ != nullptr; }
  // The mapped bytes; valid while IsMapped().
  char* View() const { return view_; }
  int64_t ViewSize() const { return viewSize_; }
  const std::string& ObjectName() const { return objectName_; }

 private:
  // The platform's parts of UnmapView and Close: unmapping the view's pages,
  // and closing the descriptor and, when owned, removing the name. 0 or the
  // first failure.
  int UnmapPages();
  int CloseObject();

  int fd_ = -1;
  bool ownsName_ = false;
  char* view_ = nullptr;
  int64_t viewSize_ = 0;
  std::string objectName_;
};

}  // namespace sp
