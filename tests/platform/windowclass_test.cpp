/*
 * Tests publishing, finding and withdrawing a window handle under a class name. On POSIX each
 * class is a file in the local-pipe folder holding the number as text. The fixture points
 * XDG_RUNTIME_DIR at a fresh scratch folder for each test and restores or removes the variable
 * afterwards. On Windows it uses a class name made unique by the process id instead.
 */
#include "platform/windowclass.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/filesys.h"
#include "platform/localpipe.h"
#include "platform/process.h"
#include "testing/scratchfolder.h"

namespace sp {
namespace {

// Each test gets its own private runtime folder, so published classes of
// other tests or of a running host never meet these. Windows has one
// desktop for all, so the class there is this program's own.
class WindowClassTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string old = EnvironmentText("XDG_RUNTIME_DIR");
    // An empty value counts as unset, so TearDown removes the variable rather than setting it back
    // to empty.
    if (!old.empty()) saved_ = old, hadOld_ = true;
    std::string folder = folder_.Path();
    // The last character of Path() is dropped so the variable equals what LocalPipeFolder reports,
    // as the assertion below checks.
    folder.pop_back();
    SetEnvironmentText("XDG_RUNTIME_DIR", folder);
#ifdef _WIN32
    className_ = "T_SHEETPULL_Test" + std::to_string(ProcessId());
#else
    ASSERT_EQ(LocalPipeFolder(), folder);
#endif
  }
  void TearDown() override {
    if (hadOld_) SetEnvironmentText("XDG_RUNTIME_DIR", saved_);
    else RemoveEnvironmentText("XDG_RUNTIME_DIR");
  }
  std::string EntryFile(const std::string& name) { return folder_ / name; }

  TScratchFolder folder_;
  // Defaults to kHostMainWindowClass, whose entry on POSIX is the file T_KORVO_Mainform, as the
  // tests read it directly.
  std::string className_{kHostMainWindowClass};
  std::string saved_;
  bool hadOld_ = false;
};

TEST_F(WindowClassTest, PublishedWindowIsFoundUntilWithdrawn) {
  EXPECT_EQ(FindWindowByClass(className_), 0);
  ASSERT_TRUE(PublishWindowClass(className_, 4711));
#ifndef _WIN32
  EXPECT_EQ(Content(EntryFile("T_KORVO_Mainform")), "4711\n");
#endif
  EXPECT_EQ(FindWindowByClass(className_), 4711);
  EXPECT_EQ(FindWindowByClass("T_OTHER_Form"), 0);

  // Publishing again overwrites the entry, and a negative handle is kept as it is.
  ASSERT_TRUE(PublishWindowClass(className_, -17));  // the last publisher wins
  EXPECT_EQ(FindWindowByClass(className_), -17);

  EXPECT_TRUE(WithdrawWindowClass(className_));
  EXPECT_EQ(FindWindowByClass(className_), 0);
  // Withdrawing a class that is no longer there still reports success.
  EXPECT_TRUE(WithdrawWindowClass(className_));  // already gone
}

#ifndef _WIN32

// The entry must hold one decimal number in the int32 range, with surrounding blanks and line
// breaks allowed; letters, two numbers, 2147483648 or a 100-digit run all read as 0.
TEST_F(WindowClassTest, AnythingButOneNumberCountsAsNoWindow) {
  const struct {
    std::string content;
    int32_t expected;
  } cases[] = {
      {"", 0},           {"abc", 0},          {"12ab", 0},       {"12 34", 0},
      {"2147483648", 0}, {"2147483647", 2147483647}, {" 99\r\n", 99}, {std::string(100, '1'), 0},
      {"-2147483648", -2147483647 - 1},
  };
  for (const auto& c : cases) {
    ASSERT_EQ(ReplaceFileContent(EntryFile("T_KORVO_Mainform"), c.content), 0);
    EXPECT_EQ(FindWindowByClass(kHostMainWindowClass), c.expected) << "content: " << c.content;
  }
}

TEST_F(WindowClassTest, NamesThatAreNoSingleFileAreRefused) {
  // None of these is a single plain name in the folder (empty, dot entries, a separator, an
  // embedded NUL), so all three calls refuse and no file is made.
  for (const std::string& name : std::vector<std::string>{"", ".", "..", "a/b", std::string("a\0b", 3)}) {
    EXPECT_FALSE(PublishWindowClass(name, 5)) << name;
    EXPECT_EQ(FindWindowByClass(name), 0) << name;
    EXPECT_FALSE(WithdrawWindowClass(name)) << name;
  }
  EXPECT_EQ(Names(folder_.Path()), std::vector<std::string>{});
}
#endif

}  // namespace
}  // namespace sp
