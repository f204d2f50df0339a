/*
 * Tests the user settings in UserMode.INI: quoted strings and integers under a [MODE] section,
 * optional writing back of defaults, and quiet failure. It also covers choosing between the
 * program folder and the per-user configuration folder, and loading ALTEURO.INI into the
 * process-wide format settings. The two fixtures save and restore the environment variables and
 * the format settings, which are shared by the whole process, so the tests do not affect each
 * other.
 */
#include "support/settings.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/filesys.h"
#include "support/files.h"
#include "support/formatting.h"
#include "support/text1252.h"
#include "testing/scratchfolder.h"

namespace sp {
namespace {

TEST(UserSettings, FileName) {
  // The delimiter is added only when the folder lacks one. Without an argument, the program folder
  // is used as it is and needs no delimiter added.
  EXPECT_EQ(UserModeFile("/x/y"), std::string("/x/y") + PathDelimiter + "UserMode.INI");
  EXPECT_EQ(UserModeFile("/x/y/"), "/x/y/UserMode.INI");
  EXPECT_EQ(UserModeFile(), ProgramFolder() + "UserMode.INI");
}

TEST(UserSettings, StringsRoundTripWhateverTheyHold) {
  TScratchFolder scratch;
  const std::string folder = scratch.Path();
  // Quotes, semicolons, an empty value, surrounding blanks and Windows-1252 bytes all have to
  // survive a write and a read.
  const std::string values[] = {"plain", "say \"hi\"", "a;b", "\"", "", Ansi("Größe ; 5 \"x\""), "  padded  "};
  for (const auto& value : values) {
    WriteUserModeString("_DAZIRAZAORTDLL.InitialDir", value, folder);
    EXPECT_EQ(ReadUserModeString("_DAZIRAZAORTDLL.InitialDir", "default", folder), value) << value;
  }
  WriteUserModeString("k", "say \"hi\"", folder);
  // The value is written in quotes with inner quotes doubled, and the line ends in CR LF.
  EXPECT_NE(Content(UserModeFile(folder)).find("k=\"say \"\"hi\"\"\"\r\n"), std::string::npos);
  // An empty key reads as an empty string, not the default, and writing with an empty key stores
  // nothing.
  EXPECT_EQ(ReadUserModeString("", "default", folder), "");
  EXPECT_EQ(ReadUserModeString("missing", "default", folder), "default");
  WriteUserModeString("", "ignored", folder);
  EXPECT_EQ(Content(UserModeFile(folder)).find("ignored"), std::string::npos);
}

TEST(UserSettings, HandWrittenValues) {
  TScratchFolder scratch;
  ASSERT_EQ(ReplaceFileContent(UserModeFile(scratch.Path()),
                               "[MODE]\r\nbare=a;b\r\nopen=\"unterminated\r\nnum=abc\r\nhex=0x10\r\n"),
            0);
  // An unquoted value ends at ";", and an unterminated quote runs to the line's end.
  EXPECT_EQ(ReadUserModeString("bare", "", scratch.Path()), "a");
  EXPECT_EQ(ReadUserModeString("open", "", scratch.Path()), "unterminated");
  // A "0x" prefix is read as hex, and an unparseable value gives the default without touching the
  // file.
  EXPECT_EQ(ReadUserModeInteger("hex", 0, scratch.Path()), 16);
  EXPECT_EQ(ReadUserModeInteger("num", 30, scratch.Path()), 30);
  EXPECT_NE(Content(UserModeFile(scratch.Path())).find("num=abc"), std::string::npos);
  // With the write-back flag the default replaces the bad value in the file; with an empty key the
  // default is still returned.
  EXPECT_EQ(ReadUserModeInteger("num", 30, scratch.Path(), true), 30);
  EXPECT_NE(Content(UserModeFile(scratch.Path())).find("num=30\r\n"), std::string::npos);
  EXPECT_EQ(ReadUserModeInteger("", 5, scratch.Path(), true), 5);
}

TEST(UserSettings, WriteBackMakesTheKeyExist) {
  TScratchFolder scratch;
  EXPECT_EQ(ReadUserModeString("TSymbolDlg.ASCII.Chars", "abc", scratch.Path(), true), "abc");
  // Write-back creates the file with its section header.
  EXPECT_EQ(Content(UserModeFile(scratch.Path())), "[MODE]\r\nTSymbolDlg.ASCII.Chars=\"abc\"\r\n");
  WriteUserModeInteger("TSymbolDlg.Grid.XY", 30, scratch.Path());
  EXPECT_EQ(ReadUserModeInteger("TSymbolDlg.Grid.XY", 0, scratch.Path()), 30);
}

TEST(UserSettings, FailuresNeverReachTheCaller) {
  TScratchFolder scratch;
  ASSERT_EQ(ReplaceFileContent(scratch / "file", "x"), 0);
  // A file placed where a folder should be, and below it a folder where the INI file should be,
  // must give defaults and never throw.
  const std::string impossible = scratch / "file/below";  // a file where a folder should be
  EXPECT_NO_THROW(WriteUserModeString("k", "v", impossible));
  EXPECT_NO_THROW(WriteUserModeInteger("k", 1, impossible));
  EXPECT_EQ(ReadUserModeString("k", "d", impossible, true), "d");
  EXPECT_EQ(ReadUserModeInteger("k", 4, impossible, true), 4);
  ASSERT_EQ(MakeFolder(scratch / "dir"), 0);
  ASSERT_EQ(MakeFolder(scratch / "dir/UserMode.INI"), 0);  // unreadable as a file
  EXPECT_EQ(ReadUserModeString("k", "d", scratch / "dir"), "d");
  EXPECT_NO_THROW(WriteUserModeString("k", "v", scratch / "dir"));
}

// The environment of the configuration folder, put back after each test.
class SettingsFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    // Each variable is saved and then removed, so every test starts with all three unset.
    for (const char* name : kNames) saved_.emplace_back(name, EnvironmentText(name));
    for (const char* name : kNames) RemoveEnvironmentText(name);
    ASSERT_EQ(MakeFolder(program_), 0);
  }
  void TearDown() override {
    // The program folder is made writable again, because tests make it read-only. A variable saved
    // as empty is removed, so one that was set but empty ends up unset.
    ChangeMode(program_, 0755);
    for (const auto& [name, value] : saved_) {
      if (value.empty()) RemoveEnvironmentText(name);
      else SetEnvironmentText(name, value);
    }
  }
  static constexpr const char* kNames[] = {"XDG_CONFIG_HOME", "HOME", "APPDATA"};
  TScratchFolder scratch_;
  const std::string program_ = scratch_ / "program";
  std::vector<std::pair<const char*, std::string>> saved_;
};

TEST_F(SettingsFolder, TheProgramFolderWhileWritableElseTheConfigurationFolder) {
  struct Case {
    const char* what;
    std::string programFolder;
    bool writable;
    std::string xdg, home;
    std::string expected;
  };
  const std::string program = program_ + "/";
  // A writable program folder is used as given. Otherwise the program's subfolder under an
  // absolute XDG_CONFIG_HOME is used, or under HOME/.config when XDG_CONFIG_HOME is unset or
  // relative, and the program folder with a delimiter added when neither is set. A missing folder
  // counts as not writable.
  const Case cases[] = {
      {"writable", program, true, scratch_ / "xdg", scratch_ / "home", program},
      {"read-only: XDG_CONFIG_HOME", program, false, scratch_ / "xdg", scratch_ / "home", scratch_ / "xdg/sheetpull/"},
      {"read-only, XDG unset: HOME", program, false, "", scratch_ / "home", scratch_ / "home/.config/sheetpull/"},
      {"read-only, XDG relative: HOME", program, false, "xdg", scratch_ / "home", scratch_ / "home/.config/sheetpull/"},
      {"read-only, nothing set", program_, false, "", "", program},
      {"missing", scratch_ / "gone", true, scratch_ / "xdg", "", scratch_ / "xdg/sheetpull/"},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(ChangeMode(program_, c.writable ? 0755 : 0555), 0);
    if (c.xdg.empty()) RemoveEnvironmentText("XDG_CONFIG_HOME");
    else SetEnvironmentText("XDG_CONFIG_HOME", c.xdg);
    if (c.home.empty()) RemoveEnvironmentText("HOME");
    else SetEnvironmentText("HOME", c.home);
    EXPECT_EQ(UserSettingsFolder(c.programFolder), c.expected) << c.what;
  }
}

TEST_F(SettingsFolder, TheConfigurationFolderIsMadeOnTheFirstWrite) {
  SetEnvironmentText("XDG_CONFIG_HOME", scratch_ / "xdg");
  const std::string file = scratch_ / "xdg/sheetpull/UserMode.INI";
  ASSERT_EQ(ChangeMode(program_, 0555), 0);
  const std::string folder = UserSettingsFolder(program_);
  // Reading the setting creates no folder or file; the first write creates both.
  EXPECT_EQ(ReadUserModeString("k", "d", folder), "d");
  EXPECT_FALSE(FileExistsSafe(file));  // reading makes nothing
  WriteUserModeString("k", "v", folder);
  EXPECT_EQ(Content(file), "[MODE]\r\nk=\"v\"\r\n");
  EXPECT_EQ(ReadUserModeString("k", "d", folder), "v");
}

TEST_F(SettingsFolder, RegionalSettingsFromTheProgramFolderThenTheConfigurationFolder) {
  SetEnvironmentText("XDG_CONFIG_HOME", scratch_ / "xdg");
  const std::string inProgram = program_ + PathDelimiter + "ALTEURO.INI";
  const std::string inConfig = scratch_ / "xdg/sheetpull/ALTEURO.INI";
  // The program folder's file is preferred once it exists, then the configuration folder's. When
  // neither exists, the program folder's missing path is returned.
  EXPECT_EQ(RegionalSettingsFile(program_), inProgram);  // neither: the program folder's, missing
  ASSERT_TRUE(ForceFolder(ExtractFilePath(inConfig)));
  ASSERT_EQ(ReplaceFileContent(inConfig, "[COUNTRY]\r\nEURO=0\r\n"), 0);
  EXPECT_EQ(RegionalSettingsFile(program_), inConfig);
  ASSERT_EQ(ReplaceFileContent(inProgram, "[COUNTRY]\r\nEURO=1\r\n"), 0);
  EXPECT_EQ(RegionalSettingsFile(program_), inProgram);
}

class RegionalSettings : public ::testing::Test {
 protected:
  // FormatSettings() returns the shared settings by reference, which lets them be saved and
  // restored by copying.
  void SetUp() override { saved_ = FormatSettings(); }
  void TearDown() override { FormatSettings() = saved_; }
  void Load(std::string_view content) {
    // Empty content writes no file, so loading sees it as missing.
    if (!content.empty()) {
      ASSERT_EQ(ReplaceFileContent(scratch_ / "ALTEURO.INI", content), 0);
    }
    LoadRegionalSettings(scratch_.Path());
  }
  TScratchFolder scratch_;
  TFormatSettings saved_;
};

TEST_F(RegionalSettings, WithoutTheFileTheEuroDefaultsHold) {
  // Set to junk first, so the test shows that loading resets the values even without a file.
  FormatSettings().DecimalSeparator = '#';
  FormatSettings().CurrencyString = "x";
  Load("");
  const TFormatSettings& f = FormatSettings();
  EXPECT_EQ(f.DecimalSeparator, ',');
  EXPECT_EQ(f.ThousandSeparator, '.');
  EXPECT_EQ(f.CurrencyString, " \x80");
  EXPECT_EQ(f.CurrencyFormat, 1);
  EXPECT_EQ(f.NegCurrFormat, 5);
  EXPECT_EQ(f.CurrencyDecimals, 2);
  EXPECT_EQ(f.DateSeparator, '.');
  EXPECT_EQ(FormatFloat("#,##0.00", 1234.5), "1.234,50");
}

TEST_F(RegionalSettings, FileValues) {
  struct Case {
    std::string_view content;
    char decimal, thousands;
    std::string currency;
    std::string formatted;
  };
  // EURO=0 selects "." and "'" as separators but keeps the currency. [EUCHAR] VALUE replaces the
  // currency string, and NULL=1 empties it. Section and key names match regardless of case, and
  // blanks around "=" and a trailing "; comment" are ignored.
  const Case cases[] = {
      {"[COUNTRY]\r\nEURO=0\r\n", '.', '\'', " \x80", "1'234.50"},
      {"[COUNTRY]\r\nEURO=1\r\n[EUCHAR]\r\nVALUE=EUR\r\n", ',', '.', "EUR", "1.234,50"},
      {"[EUCHAR]\r\nVALUE=DM\r\nNULL=1\r\n", ',', '.', "", "1.234,50"},
      {"[country]\r\neuro = 0 ; old\r\n", '.', '\'', " \x80", "1'234.50"},
  };
  for (const auto& c : cases) {
    Load(c.content);
    EXPECT_EQ(FormatSettings().DecimalSeparator, c.decimal) << c.content;
    EXPECT_EQ(FormatSettings().ThousandSeparator, c.thousands) << c.content;
    EXPECT_EQ(FormatSettings().CurrencyString, c.currency) << c.content;
    EXPECT_EQ(FormatFloat("#,##0.00", 1234.5), c.formatted) << c.content;
  }
}

TEST_F(RegionalSettings, AFolderInPlaceOfTheFileReadsAsMissing) {
  // A folder named like the file gives the same defaults as a missing file.
  ASSERT_EQ(MakeFolder(scratch_ / "ALTEURO.INI"), 0);  // exists, but no file
  FormatSettings().DecimalSeparator = '#';
  Load("");
  EXPECT_EQ(FormatSettings().DecimalSeparator, ',');
}

}  // namespace
}  // namespace sp
