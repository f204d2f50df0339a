/*
 * Tests the file layer's whole-file replacement, folder listing, tree removal and temp-folder
 * lookup, each inside its own scratch folder. ReplaceFileContent and TReplacingFile are held to a
 * write that shows up in the target only when complete. The mode is kept, a failed or abandoned
 * write leaves the old bytes and no stray file, a link stays a link, and temporaries left by
 * killed writers are swept by name pattern and age. Names lists a folder's entries with folders
 * marked by a trailing slash, and most checks compare against that list. Cases that need POSIX are
 * compiled out on Windows.
 */
#include "platform/filesys.h"

#include <gtest/gtest.h>
#ifndef _WIN32
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#endif

#include <algorithm>
#include <chrono>
#include <filesystem>

#include "testing/scratchfolder.h"

namespace sp {
namespace {

// Permission bits, a file-size limit, symbolic links and $TMPDIR are POSIX's;
// the Windows build leaves these cases out.
#ifndef _WIN32

// Caps the size of files this process may write, as a full disk would.
class TFileSizeCap {
 public:
  // Only the soft limit changes and the hard limit stays, so the destructor can raise it back.
  // SIGXFSZ is ignored because its default action would kill the test process once a write passes
  // the cap; ignored, the write fails with EFBIG instead.
  explicit TFileSizeCap(rlim_t bytes) {
    ::getrlimit(RLIMIT_FSIZE, &old_);
    oldHandler_ = ::signal(SIGXFSZ, SIG_IGN);
    rlimit cap = old_;
    cap.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &cap);
  }
  // Puts back the saved limit and handler, so later tests in the same process write without the
  // cap.
  ~TFileSizeCap() {
    ::setrlimit(RLIMIT_FSIZE, &old_);
    ::signal(SIGXFSZ, oldHandler_);
  }

 private:
  rlimit old_{};
  // The SIGXFSZ handler in place before the cap, for the destructor.
  sighandler_t oldHandler_;
};

TEST(ReplacingFile, NewFileAndReplacementKeepTheMode) {
  TScratchFolder scratch;
  const std::string target = scratch / "data.ini";
  ASSERT_EQ(ReplaceFileContent(target, "first"), 0);
  EXPECT_EQ(Content(target), "first");
  // umask can only be read by setting it, so it is set to 0 and at once set back; a new file then
  // gets 0666 minus the mask, e.g. 0666 & ~022 = 0644.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  EXPECT_EQ(QueryPath(target).mode, 0666u & ~mask);
  ASSERT_EQ(ChangeMode(target, 0640), 0);
  // A replacement must keep the 0640 set on the old file, not fall back to the umask default.
  ASSERT_EQ(ReplaceFileContent(target, "second"), 0);
  EXPECT_EQ(Content(target), "second");
  EXPECT_EQ(QueryPath(target).mode, 0640u);
  EXPECT_EQ(Names(scratch.Path()), std::vector<std::string>{"data.ini"});  // no temp file left
}

TEST(ReplacingFile, AFailedWriteLeavesTheOldFileWhole) {
  TScratchFolder scratch;
  const std::string target = scratch / "data.ini";
  const std::string old(3000, 'o');
  ASSERT_EQ(ReplaceFileContent(target, old), 0);
  {
    // The 3000-byte original was written before the cap; the 5000-byte replacement passes 1024
    // bytes and must fail with EFBIG.
    TFileSizeCap cap(1024);
    EXPECT_EQ(ReplaceFileContent(target, std::string(5000, 'n')), EFBIG);
  }
  // All 3000 old bytes survive the failed write, and no partial temporary remains beside them.
  EXPECT_EQ(Content(target), old);
  EXPECT_EQ(Names(scratch.Path()), std::vector<std::string>{"data.ini"});
}

TEST(ReplacingFile, ALinkStaysALink) {
  TScratchFolder scratch;
  ASSERT_EQ(MakeFolder(scratch / "shared"), 0);
  ASSERT_EQ(ReplaceFileContent(scratch / "shared/real.ini", "old"), 0);
  // link.ini points at shared/real.ini; writing through the link must update the real file and not
  // swap the link for a plain file.
  ASSERT_EQ(::symlink((scratch / "shared/real.ini").c_str(), (scratch / "link.ini").c_str()), 0);
  ASSERT_EQ(ReplaceFileContent(scratch / "link.ini", "new"), 0);
  EXPECT_TRUE(QueryPath(scratch / "link.ini").isLink);
  EXPECT_EQ(Content(scratch / "shared/real.ini"), "new");
  // No temporary is left in the link target's folder either.
  EXPECT_EQ(Names(scratch / "shared"), std::vector<std::string>{"real.ini"});
}

#endif  // _WIN32

TEST(ReplacingFile, AbandonedWriterChangesNothing) {
  TScratchFolder scratch;
  const std::string target = scratch / "x";
  ASSERT_EQ(ReplaceFileContent(target, "keep"), 0);
  {
    // Opened and written but never finished; its destruction must throw the written bytes away.
    TReplacingFile file;
    ASSERT_EQ(file.Open(target), 0);
    ASSERT_EQ(file.Write("lost", 4), 0);
  }
  EXPECT_EQ(Content(target), "keep");
  EXPECT_EQ(Names(scratch.Path()), std::vector<std::string>{"x"});
  // A missing parent folder gives some nonzero error; a folder as target gives EISDIR.
  EXPECT_NE(ReplaceFileContent(scratch / "missing/x", "a"), 0);
  ASSERT_EQ(MakeFolder(scratch / "dir"), 0);
  EXPECT_EQ(ReplaceFileContent(scratch / "dir", "a"), EISDIR);
}

// A write removes what killed writers of the same target left, once it is
// old enough that no writer can still be at work on it.
TEST(ReplacingFile, RemovesTemporariesThatKilledWritersLeft) {
  TScratchFolder scratch;
  ASSERT_EQ(ReplaceFileContent(scratch / "rules.txt", "old"), 0);
#ifdef _WIN32
  // Each platform's temporary carries a suffix of fixed length after ".rules.txt." (8 characters
  // on Windows, 6 on POSIX). Each stamp has that length, and the cases vary its first character,
  // its length or what follows it.
  const std::string stamp = "0a1b2c3d";
#else
  const std::string stamp = "Ab3xY9";
#endif
  struct Case {
    std::string name;
    int minutesOld;
    bool folder;
    bool removed;
  };
  // The 10- and 6-minute files of the right pattern go; the 2-minute one stays, so the age cutoff
  // lies between 2 and 6 minutes. A shorter suffix, an extra character, another target's name, a
  // name without the leading dot, and a folder all stay.
  const std::vector<Case> cases = {
      {".rules.txt." + stamp, 10, false, true},
      {".rules.txt.Z" + stamp.substr(1), 6, false, true},
      {".rules.txt.Q" + stamp.substr(1), 2, false, false},  // a writer may be at work on it
      {".rules.txt." + stamp.substr(1), 10, false, false},  // another suffix length
      {".rules.txt." + stamp.substr(1) + "-", 10, false, false},
      {".other.txt." + stamp, 10, false, false},
      {"rules.txt." + stamp, 10, false, false},
      {".rules.txt.F" + stamp.substr(1), 10, true, false},
  };
  // Ages are taken from the target's own write time, so they follow the file system's clock.
  const auto now = std::filesystem::last_write_time(scratch / "rules.txt");
  for (const Case& c : cases) {
    if (c.folder) ASSERT_EQ(MakeFolder(scratch / c.name), 0);
    else ASSERT_EQ(ReplaceFileContent(scratch / c.name, "left"), 0);
    const auto age = now - std::chrono::minutes(c.minutesOld);
    // Windows sets no time on a folder this way; a folder stays at any age.
    std::error_code folderTimeRefused;
    // The error_code overload keeps a refused folder time from throwing; the folder case expects
    // to be kept at any age anyway.
    if (c.folder) std::filesystem::last_write_time(scratch / c.name, age, folderTimeRefused);
    else std::filesystem::last_write_time(scratch / c.name, age);
  }
  // This write is what sweeps the old temporaries.
  ASSERT_EQ(ReplaceFileContent(scratch / "rules.txt", "new"), 0);
  EXPECT_EQ(Content(scratch / "rules.txt"), "new");
  const std::vector<std::string> names = Names(scratch.Path());
  for (const Case& c : cases) {
    // Names marks folders with a trailing slash, so the folder case is looked up as "name/".
    const bool kept = std::find(names.begin(), names.end(), c.folder ? c.name + "/" : c.name) != names.end();
    EXPECT_EQ(kept, !c.removed) << c.name;
  }
}

#ifndef _WIN32
TEST(FileSystem, ListAndRemoveTreeNeverFollowLinks) {
  TScratchFolder scratch;
  TScratchFolder outside;
  ASSERT_EQ(ReplaceFileContent(outside / "keep", "k"), 0);
  ASSERT_EQ(MakeFolder(scratch / "t"), 0);
  ASSERT_EQ(MakeFolder(scratch / "t/sub"), 0);
  ASSERT_EQ(ReplaceFileContent(scratch / "t/sub/.f", "1"), 0);
  ASSERT_EQ(ReplaceFileContent(scratch / "t/g", "2"), 0);
  // The link points at a folder outside; Names lists it without a slash, as a non-folder, and
  // RemoveTree must take away the link only, leaving outside/keep.
  ASSERT_EQ(::symlink(outside.Path().c_str(), (scratch / "t/link").c_str()), 0);
  EXPECT_EQ(Names(scratch / "t"), (std::vector<std::string>{"g", "link", "sub/"}));
  EXPECT_EQ(RemoveTree(scratch / "t"), 0);
  EXPECT_EQ(QueryPath(scratch / "t").error, ENOENT);
  EXPECT_EQ(Content(outside / "keep"), "k");
  // Removing a tree that no longer exists reports ENOENT, not success.
  EXPECT_EQ(RemoveTree(scratch / "t"), ENOENT);
}

#endif  // _WIN32

TEST(FileSystem, FolderListsEntry) {
  TScratchFolder scratch;
  ASSERT_EQ(MakeFolder(scratch / "d"), 0);
  ASSERT_EQ(ReplaceFileContent(scratch / "f", ""), 0);
  bool isFolder = false;
  EXPECT_TRUE(FolderListsEntry(scratch / "", "d", isFolder));
  EXPECT_TRUE(isFolder);
  EXPECT_TRUE(FolderListsEntry(scratch / "", "f", isFolder));
  EXPECT_FALSE(isFolder);
  EXPECT_FALSE(FolderListsEntry(scratch / "", "F", isFolder));  // exact bytes
  // A folder that does not exist yields false rather than an error.
  EXPECT_FALSE(FolderListsEntry(scratch / "nope", "f", isFolder));
}

#ifndef _WIN32
TEST(FileSystem, TempFolderFollowsTmpdir) {
  // The value is copied at once, since setenv may overwrite the storage getenv returned.
  const char* old = ::getenv("TMPDIR");
  const std::string saved = old ? old : "";
  ::setenv("TMPDIR", "/var/tmp//", 1);
  // Trailing slashes are trimmed from $TMPDIR.
  EXPECT_EQ(SystemTempFolder(), "/var/tmp");
  ::setenv("TMPDIR", "", 1);
  // An empty $TMPDIR counts as unset and falls back to /tmp.
  EXPECT_EQ(SystemTempFolder(), "/tmp");
  if (old) ::setenv("TMPDIR", saved.c_str(), 1);
  else ::unsetenv("TMPDIR");
}
#endif  // _WIN32

}  // namespace
}  // namespace sp
