// Runs the real plugreg program, copied into a temporary install folder.
#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <algorithm>

#include "installer/cursorfiles.h"
#include "platform/filesys.h"
#include "platform/identity.h"
#include "platform/process.h"
#include "testing/scratchfolder.h"

namespace sp {
namespace {

// The two INI files plugreg writes into its own install folder.
constexpr const char* kModules = "USERCALCMODULE.INI";
constexpr const char* kRegistration = "_DAZIRAZACDLLUSERCALC.INI";

#ifdef _WIN32
constexpr const char* kProgramName = "plugreg.exe";
#else
constexpr const char* kProgramName = "plugreg";
#endif

struct TRun {
  // Stays -1 when the process could not be started.
  int exitCode = -1;
  std::string errors;  // what the program wrote to stderr
};

class Plugreg : public ::testing::Test {
 protected:
  // Copies the built program into install_, so the folder it runs from is the install folder the
  // test checks. On POSIX the program and folder get mode 0755, and the temporary folder 0777 so
  // that user nobody can also write its cursor files there.
  void SetUp() override {
    std::string program;
    ASSERT_EQ(ReadWholeFile(PLUGREG_PROGRAM, program), 0);
    ASSERT_EQ(ReplaceFileContent(install_ / kProgramName, program), 0);
#ifndef _WIN32
    ASSERT_EQ(ChangeMode(install_ / kProgramName, 0755), 0);
    ASSERT_EQ(ChangeMode(install_.Path(), 0755), 0);
    ASSERT_EQ(ChangeMode(temp_.Path(), 0777), 0);
#endif
    // The program's temporary files (the busy cursors) go where the test looks.
    for (const char* variable : {"TMPDIR", "TMP", "TEMP"}) SetEnvironmentText(variable, temp_.Path());
  }

  // Runs plugreg with `arguments`; with `asNobody` as the user "nobody"
  // (through util-linux's setpriv; POSIX only).
  TRun Run(const std::vector<std::string>& arguments, bool asNobody = false) {
    // Output goes to scratch_, apart from install_ and temp_, so the Names checks see only the
    // program's own files.
    const std::string errorsFile = scratch_ / "stderr.txt";
    std::string program = install_ / kProgramName;
    std::vector<std::string> all = arguments;
    if (asNobody) {
      // setpriv switches to user and group 65534 and drops supplementary groups before running the
      // program.
      all.insert(all.begin(), {"--reuid=65534", "--regid=65534", "--clear-groups", program});
      program = "setpriv";
    }
    const int pid = StartProcessWithOutput(program, all, scratch_ / "stdout.txt", errorsFile);
    TRun run;
    // A pid of 0 means the start failed, and the run is returned with exit code -1.
    if (pid == 0) return run;
    run.exitCode = WaitProcess(pid);
    run.errors = Content(errorsFile);
    return run;
  }

  // The exact content plugreg writes into a fresh registration file, with CRLF line ends and the
  // DLL path joined directly to install_.Path().
  std::string Registration() const {
    return "[GLOBAL]\r\nCaption=Excel-Import\r\nDLL=" + install_.Path() +
           "sheetpull\r\nBitmap=Excel.bmp\r\nCompress=1\r\n";
  }

  TScratchFolder install_;
  TScratchFolder temp_;
  TScratchFolder scratch_;
};

// Only a first argument of exactly INSTALL acts: other letter cases, a longer word, or INSTALL as
// the second argument exit 0 and leave only the program in the folder.
TEST_F(Plugreg, WithoutINSTALLNothingIsTouched) {
  const std::vector<std::vector<std::string>> calls = {{}, {"install"}, {"Install"}, {"INSTALLX"}, {"", "INSTALL"}};
  for (const auto& arguments : calls) {
    const TRun run = Run(arguments);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(Names(install_.Path()), std::vector<std::string>{kProgramName});
  }
}

TEST_F(Plugreg, MissingFilesAreCreated) {
  // Arguments after INSTALL are ignored.
  const TRun run = Run({"INSTALL", "ignored"});
  EXPECT_EQ(run.exitCode, 0) << run.errors;
  EXPECT_EQ(Content(install_ / kModules), "[GLOBAL]\r\nCaption=Kalkulation\r\nWidth=90\r\n");
  EXPECT_EQ(Content(install_ / kRegistration), Registration());
  EXPECT_TRUE(Names(temp_.Path()).empty());  // the cursor files went again at once
}

TEST_F(Plugreg, GlobalDefaultsOnlyWhereMissingOrZero) {
  // `underWine`: the bytes Wine's profile functions write where they differ
  // from Windows' (see profileini_test.cpp); empty where they agree.
  struct Case {
    std::string before, after, underWine;
  };
  // Case by case: a set Width and Caption stay, along with comments, blank lines and other
  // sections; Width 0, a non-numeric width and an empty caption are replaced, keeping the spelling
  // of the existing names. Width 0x78 counts as set. A missing GLOBAL section is appended with
  // Caption before Width.
  const Case cases[] = {
      {"; host\n[GLOBAL]\nWidth=120\nCaption=Module\n\n[Modul1]\nA=1\n",
       "; host\n[GLOBAL]\nWidth=120\nCaption=Module\n\n[Modul1]\nA=1\n", ""},
      {"[GLOBAL]\r\nWidth=0\r\nCaption=Module\r\n", "[GLOBAL]\r\nWidth=90\r\nCaption=Module\r\n", ""},
      {"[global]\r\nwidth=abc\r\ncaption=\r\n", "[global]\r\nwidth=90\r\ncaption=Kalkulation\r\n", ""},
      {"[GLOBAL]\r\nWidth=0x78\r\nCaption=x\r\n", "[GLOBAL]\r\nWidth=0x78\r\nCaption=x\r\n", ""},
      {"[Other]\r\nWidth=5\r\n", "[Other]\r\nWidth=5\r\n\r\n[GLOBAL]\r\nCaption=Kalkulation\r\nWidth=90\r\n",
       // Wine's profile functions put no blank line before a new section.
       "[Other]\r\nWidth=5\r\n[GLOBAL]\r\nCaption=Kalkulation\r\nWidth=90\r\n"},
  };
  for (const auto& c : cases) {
    ASSERT_EQ(ReplaceFileContent(install_ / kModules, c.before), 0);
    const TRun run = Run({"INSTALL"});
    EXPECT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_EQ(Content(install_ / kModules), RunningUnderWine() && !c.underWine.empty() ? c.underWine : c.after)
        << c.before;
    EXPECT_EQ(Content(install_ / kRegistration), Registration());
  }
}

TEST_F(Plugreg, ASecondRunChangesNothingAndKeepsOtherKeys) {
  // An existing registration file, with its key names in its own spelling, an extra key and a
  // later section.
  ASSERT_EQ(ReplaceFileContent(install_ / kRegistration, "[GLOBAL]\r\ncaption=old\r\nExtra=keep\r\n[More]\r\nz=1\r\n"), 0);
  ASSERT_EQ(Run({"INSTALL"}).exitCode, 0);
  const std::string modules = Content(install_ / kModules);
#ifndef _WIN32
  struct stat first {};
  ASSERT_EQ(::stat((install_ / kModules).c_str(), &first), 0);
#endif
  // Caption is overwritten where it stands, keeping its lower-case name; Extra stays; the missing
  // keys are added at the end of GLOBAL, before More.
  const std::string expected = "[GLOBAL]\r\ncaption=Excel-Import\r\nExtra=keep\r\nDLL=" + install_.Path() +
                               "sheetpull\r\nBitmap=Excel.bmp\r\nCompress=1\r\n[More]\r\nz=1\r\n";
  EXPECT_EQ(Content(install_ / kRegistration), expected);

  ASSERT_EQ(Run({"INSTALL"}).exitCode, 0);
  EXPECT_EQ(Content(install_ / kModules), modules);
#ifndef _WIN32
  struct stat second {};
  ASSERT_EQ(::stat((install_ / kModules).c_str(), &second), 0);
  EXPECT_EQ(second.st_ino, first.st_ino);  // not even rewritten
#endif
  EXPECT_EQ(Content(install_ / kRegistration), expected);
}

TEST_F(Plugreg, ARefusedWriteEndsWithTheErrorText) {
  // The write of the registration file fails, while the modules file, written before it, stays.
  ASSERT_EQ(MakeFolder(install_ / kRegistration), 0);  // a folder where the file should be
  const TRun run = Run({"INSTALL"});
  EXPECT_NE(run.exitCode, 0);
  EXPECT_NE(run.errors.find("nach " + (install_ / kRegistration) + " kann nicht geschrieben werden"),
            std::string::npos)
      << run.errors;
  // The writes before the failing one stay.
  EXPECT_EQ(Content(install_ / kModules), "[GLOBAL]\r\nCaption=Kalkulation\r\nWidth=90\r\n");
}

// Permission bits and another user are POSIX's; the Windows build leaves
// this case out.
#ifndef _WIN32
TEST_F(Plugreg, AnUnwritableInstallFolder) {
  // Write permission is taken away for one run and restored before any expectation, so a failing
  // check does not leave the folder unwritable.
  ASSERT_EQ(ChangeMode(install_.Path(), 0555), 0);
  // Permission bits do not stop root: then the program runs as "nobody".
  const TRun run = Run({"INSTALL"}, ::geteuid() == 0);
  ASSERT_EQ(ChangeMode(install_.Path(), 0755), 0);
  EXPECT_NE(run.exitCode, 0);
  EXPECT_NE(run.errors.find("nach " + (install_ / kModules) + " kann nicht geschrieben werden"), std::string::npos)
      << run.errors;
  // The refused run created nothing beside the program.
  EXPECT_EQ(Names(install_.Path()), std::vector<std::string>{kProgramName});
}
#endif  // _WIN32

// Each of the four cursors must be a RIFF file of form ACON that starts with an anih chunk, with
// numbers rising from -4997 and names ending in 01 to 04, eight icon chunks, and bytes that differ
// from the cursor before it.
TEST(BusyCursors, FourAnimatedCursorFiles) {
  const auto& cursors = BusyCursorResources();
  ASSERT_EQ(cursors.size(), 4u);
  for (size_t i = 0; i < cursors.size(); ++i) {
    const TCursorResource& c = cursors[i];
    EXPECT_EQ(c.number, -4997 + static_cast<int>(i));
    EXPECT_EQ(c.name, "crCursor_ajax0" + std::to_string(i + 1));
    ASSERT_GT(c.bytes.size(), 12u);
    EXPECT_EQ(c.bytes.substr(0, 4), "RIFF");
    EXPECT_EQ(c.bytes.substr(8, 8), "ACONanih");
    // Reads four bytes from `at`, lowest byte first: the bytes 36, 0, 0, 0 give 36.
    const auto le32 = [&](size_t at) {
      uint32_t v = 0;
      for (int k = 3; k >= 0; --k) v = v * 256 + static_cast<unsigned char>(c.bytes[at + static_cast<size_t>(k)]);
      return v;
    };
    EXPECT_EQ(le32(4), c.bytes.size() - 8);  // the RIFF size covers the file
    EXPECT_EQ(le32(20), 36u);                // header size
    EXPECT_EQ(le32(24), 8u);                 // frames
    size_t icons = 0;
    for (size_t at = c.bytes.find("icon"); at != std::string::npos; at = c.bytes.find("icon", at + 4)) ++icons;
    EXPECT_EQ(icons, 8u);
    if (i > 0) {
      EXPECT_NE(c.bytes, cursors[i - 1].bytes);
    }
  }
}

}  // namespace
}  // namespace sp
