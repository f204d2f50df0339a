/*
 * Tests TFastIniFile, an INI reader and writer that holds the text as a list of lines and parses a
 * line only when a lookup reaches it, so untouched lines are saved byte for byte. The tests cover
 * line breaks and NUL bytes, inline comments, duplicate sections and keys, and the indexed key
 * lookup that large sections switch to. They also cover where new keys and sections go, typed
 * values, lazy loading and writing of files, and TFileStreamEx opening with its waiting on busy
 * files. The block scanner ScanIniText is checked against its plain line-by-line reference.
 */
#include "support/fastini.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/clock.h"
#include "platform/errors.h"
#include "platform/filesys.h"
#include "platform/process.h"
#include "support/fileex.h"
#include "support/iniscan.h"
#include "support/files.h"
#include "support/text1252.h"
#include "testing/scratchfolder.h"

namespace sp {
namespace {

using Lines = std::vector<std::string>;

// An in-memory INI object over `text`.
struct TIni {
  // Built with an empty file name and filled from text, so nothing touches the disk.
  explicit TIni(std::string_view text) : ini("") { ini.LoadFromText(text); }
  TFastIniFile ini;
};

// A big file: `sections` sections of `keys` keys "kN=vN" (N = 0..keys-1).
std::string BigIni(int sections, int keys) {
  std::string text;
  for (int s = 0; s < sections; ++s) {
    // Breaks are CRLF, the form the saved text uses, so untouched output can be compared byte for
    // byte.
    text += "[S" + std::to_string(s) + "]\r\n";
    for (int k = 0; k < keys; ++k) text += "k" + std::to_string(k) + "=v" + std::to_string(s) + "." + std::to_string(k) + "\r\n";
  }
  return text;
}

TEST(FastIni, UntouchedLinesAreWrittenBackByteForByte) {
  const std::string text =
      "; head comment\r\n\r\n[A]\r\n  key one = 1  \r\nx=2\r\n  free text  \r\n# not a comment\r\n"
      "[B]\r\nlooked  =  up\r\nnext = 3\r\n [not a header]\r\n";
  TIni t(text);
  // This read parses B only as far as "looked", which is saved as "looked=up", while "next = 3"
  // after it keeps its spacing.
  EXPECT_EQ(t.ini.ReadString("B", "looked", "?"), "up");
  t.ini.WriteString("B", "looked", "up");  // same value: no change
  EXPECT_FALSE(t.ini.Modified());
  // Section A untouched; in B the lines up to the key found are parsed.
  EXPECT_EQ(t.ini.SaveToText(),
            "; head comment\r\n\r\n[A]\r\n  key one = 1  \r\nx=2\r\n  free text  \r\n# not a comment\r\n"
            "[B]\r\nlooked=up\r\nnext = 3\r\n [not a header]\r\n");
  EXPECT_EQ(t.ini.ReadString("A", "free text", "?"), "?");  // a line without "=" is no key
  EXPECT_EQ(t.ini.ReadString("A", "key one", "?"), "1");
  // Searching A for "free text" went through every line of A, so all were parsed: the key line is
  // now "key one=1", the text line loses only its leading blanks, and the "#" line stays as it
  // was.
  EXPECT_EQ(t.ini.SaveToText(),
            "; head comment\r\n\r\n[A]\r\nkey one=1\r\nx=2\r\nfree text  \r\n# not a comment\r\n"
            "[B]\r\nlooked=up\r\nnext = 3\r\n [not a header]\r\n");
}

TEST(FastIni, LineBreaksAndNulBytes) {
  struct Case {
    std::string_view text;
    std::string_view saved;
  };
  // A lone LF and a lone CR each end a line and are saved as CRLF; LF followed by CR is two
  // breaks, not one.
  const Case cases[] = {
      {"a=1", "a=1\r\n"},                          // last line gets its break
      {"a\nb\rc\r\nd", "a\r\nb\r\nc\r\nd\r\n"},
      {"a\n\rb", "a\r\n\r\nb\r\n"},                // LF CR: two breaks
      {"a\r\n\r\n", "a\r\n\r\n"},
      // A NUL ends what is read; what follows it is written back untouched.
      {std::string_view("a\r\nb\0c\r\nd", 10), std::string_view("a\r\nb\r\n\0c\r\nd", 12)},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(TIni(c.text).ini.SaveToText(), c.saved) << c.text;

  // The length 19 keeps the NUL inside the view; "[T]" after it is never read, so x is not found,
  // yet saving keeps those bytes and ends the line the NUL cut short with CRLF.
  TIni damaged(std::string_view("[S]\r\nk=1\0[T]\r\nx=2\r\n", 19));
  EXPECT_EQ(damaged.ini.ReadString("T", "x", "none"), "none");
  damaged.ini.WriteString("S", "k", "3");
  EXPECT_EQ(damaged.ini.SaveToText(), std::string_view("[S]\r\nk=3\r\n\0[T]\r\nx=2\r\n", 21));
}

TEST(FastIni, InlineCommentKeepsItsColumn) {
  // The value field keeps its width: "a" plus six blanks is 7, so "bb" gets five blanks, while
  // "1234567" fills it and gets one blank before the comment.
  TIni t("[S]\r\nk = a      ; note\r\n");
  EXPECT_EQ(t.ini.ReadString("S", "k", ""), "a");
  t.ini.WriteString("S", "k", "bb");
  EXPECT_EQ(t.ini.SaveToText(), "[S]\r\nk=bb     ; note\r\n");
  t.ini.WriteString("S", "k", "1234567");
  EXPECT_EQ(t.ini.SaveToText(), "[S]\r\nk=1234567 ; note\r\n");
  EXPECT_EQ(t.ini.ReadString("S", "k", ""), "1234567");
  // With StripComments off the comment is part of the value, and writing replaces it entirely.
  t.ini.StripComments = false;
  EXPECT_EQ(t.ini.ReadString("S", "k", ""), "1234567 ; note");
  t.ini.WriteString("S", "k", "plain");
  EXPECT_EQ(t.ini.SaveToText(), "[S]\r\nk=plain\r\n");
}

TEST(FastIni, SemicolonsInValues) {
  TIni t("");
  t.ini.WriteString("S", "cut", "a;b");
  // An unquoted ";" starts a comment, so only "a" is read back; inside double quotes it does not.
  EXPECT_EQ(t.ini.ReadString("S", "cut", ""), "a");
  t.ini.WriteString("S", "quoted", "\"a;b\"");
  EXPECT_EQ(t.ini.ReadString("S", "quoted", ""), "\"a;b\"");
  t.ini.WriteString("S", "single", "'a;b'");  // single quotes do not quote
  EXPECT_EQ(t.ini.ReadString("S", "single", ""), "'a");
  // The ";" after a closed pair of quotes is found at 4; when an unclosed quote covers it, the
  // result is 0, no comment.
  EXPECT_EQ(InlineCommentPos("x\"\";y"), 4u);
  EXPECT_EQ(InlineCommentPos("\"x;"), 0u);
}

TEST(FastIni, DuplicateSectionsUseTheLastOne) {
  // Section names match regardless of case and the last match wins for reading and writing, while
  // ReadSections lists each header as written.
  TIni t("[D]\r\nk=first\r\n[other]\r\n[d]\r\nk=second\r\n");
  EXPECT_EQ(t.ini.ReadString("D", "k", ""), "second");
  t.ini.WriteString("D", "k", "new");
  t.ini.WriteString("D", "added", "x");
  // The new key goes at the end of the last [d], the section the write found.
  EXPECT_EQ(t.ini.SaveToText(), "[D]\r\nk=first\r\n[other]\r\n[d]\r\nk=new\r\nadded=x\r\n");
  Lines sections;
  t.ini.ReadSections(sections);
  EXPECT_EQ(sections, (Lines{"D", "other", "d"}));
}

TEST(FastIni, DuplicateKeysFirstInSmallFilesLastInIndexedOnes) {
  // A small section is searched line by line, so the first "k" is read; in index mode a duplicate
  // key reads as its last occurrence.
  TIni small("[S]\r\nk=first\r\nk=second\r\n");
  EXPECT_FALSE(small.ini.Items().KeyIndexMode());
  EXPECT_EQ(small.ini.ReadString("S", "k", ""), "first");

  // Its 249 keys plus the extra k0 make 250 entries in one section, which turns on index mode;
  // BigIni(2, 249) has 498 entries in total but stays below 250 per section.
  std::string text = BigIni(1, 249) + "k0=later\r\n";  // 250 entries in one section
  TIni big(text);
  EXPECT_TRUE(big.ini.Items().KeyIndexMode());
  EXPECT_EQ(big.ini.ReadString("S0", "k0", ""), "later");
  big.ini.DeleteKey("S0", "k0");  // deletion always takes the first
  // The first k0 was deleted, so the later one is still read; the second delete removes that too.
  EXPECT_EQ(big.ini.ReadString("S0", "k0", ""), "later");
  big.ini.DeleteKey("S0", "k0");
  EXPECT_EQ(big.ini.ReadString("S0", "k0", "gone"), "gone");

  TIni below(BigIni(2, 249));  // 249 per section: linear
  EXPECT_FALSE(below.ini.Items().KeyIndexMode());
}

TEST(FastIni, IndexedLookupsStayRightAcrossInsertsAndRemovals) {
  // Three sections of 300 keys start in index mode; the writes below insert lines above S1 and S2,
  // and the reads check that lookups follow the shifted positions.
  TIni t(BigIni(3, 300));
  ASSERT_TRUE(t.ini.Items().KeyIndexMode());
  EXPECT_EQ(t.ini.ReadString("S1", "k299", ""), "v1.299");
  EXPECT_EQ(t.ini.ReadString("S2", "k5", ""), "v2.5");
  t.ini.WriteString("S0", "fresh", "f");  // shifts everything below
  t.ini.WriteString("S1", "fresh1", "g");
  EXPECT_EQ(t.ini.ReadString("S1", "k299", ""), "v1.299");
  EXPECT_EQ(t.ini.ReadString("S2", "k5", ""), "v2.5");
  EXPECT_EQ(t.ini.ReadString("S0", "fresh", ""), "f");
  EXPECT_EQ(t.ini.ReadString("S1", "fresh1", ""), "g");
  t.ini.DeleteKey("S1", "k0");
  // After k0 went from S1 and all of S0 was erased, S1 and S2 must still resolve; S1 keeps 299
  // keys plus fresh1, listed last, 300 in all.
  t.ini.EraseSection("S0");
  EXPECT_EQ(t.ini.ReadString("S0", "k1", "none"), "none");
  EXPECT_EQ(t.ini.ReadString("S1", "k1", ""), "v1.1");
  EXPECT_EQ(t.ini.ReadString("S1", "k0", "deleted"), "deleted");
  EXPECT_EQ(t.ini.ReadString("S2", "k299", ""), "v2.299");
  t.ini.WriteString("S2", "k299", "changed");
  EXPECT_EQ(t.ini.ReadString("S2", "k299", ""), "changed");
  Lines keys;
  t.ini.ReadSection("S1", keys);
  EXPECT_EQ(keys.size(), 300u);
  EXPECT_EQ(keys.back(), "fresh1");
}

TEST(FastIni, NewKeysAndSectionsGoWhereTheyBelong) {
  // A new key goes after the section's last key or text line, before trailing comments and blanks;
  // a new section goes at the end behind a blank line, unless the text already ends in one.
  TIni t("[A]\r\nk=1\r\ntext line\r\n; trailing\r\n\r\n[B]\r\n");
  t.ini.WriteString("A", "new", "2");
  t.ini.WriteString("B", "b", "3");
  t.ini.WriteString("C", "c", "4");
  EXPECT_EQ(t.ini.SaveToText(),
            "[A]\r\nk=1\r\ntext line\r\nnew=2\r\n; trailing\r\n\r\n[B]\r\nb=3\r\n\r\n[C]\r\nc=4\r\n");
  TIni empty("");
  // Key names are trimmed before they are written.
  empty.ini.WriteString("S", " padded key ", "v");
  EXPECT_EQ(empty.ini.SaveToText(), "[S]\r\npadded key=v\r\n");
  TIni endsBlank("[A]\r\n\r\n");
  endsBlank.ini.WriteString("B", "k", "");
  EXPECT_TRUE(endsBlank.ini.Modified());  // a new key counts even with an empty value
  EXPECT_EQ(endsBlank.ini.SaveToText(), "[A]\r\n\r\n[B]\r\nk=\r\n");
}

TEST(FastIni, NamesCompareCaseInsensitivelyAndEmptyNamesMatchNothing) {
  // The names passed through Ansi match regardless of case; an empty key or section name matches
  // nothing, not even the empty ones in the text.
  TIni t(Ansi("[ÄNDERUNG]\r\nSchlüssel=1\r\n=empty\r\n[]\r\nk=2\r\n"));
  EXPECT_EQ(t.ini.ReadString(Ansi("änderung"), Ansi("SCHLÜSSEL"), ""), "1");
  EXPECT_EQ(t.ini.ReadString(Ansi("änderung"), "", "none"), "none");
  EXPECT_EQ(t.ini.ReadString("", "k", "none"), "none");
  EXPECT_EQ(NameHash("abc"), NameHash("ABC"));
  // The hash folds case and shifts the running value left by 2 before XORing in each byte: for
  // "ab" that is (65 << 2) ^ 66 = 326.
  EXPECT_EQ(NameHash("ab"), ((uint32_t{'A'} << 2) ^ 'B'));
  EXPECT_FALSE(SameName("", ""));
}

TEST(FastIni, EraseSectionTakesItsBlankLinesButLeavesTheNextComment) {
  struct Case {
    std::string_view text;
    std::string_view saved;
  };
  // Erasing takes the section's trailing blank lines, but a comment followed by at most one blank
  // stays with the next section or the end of text; with two blanks after it the comment goes too.
  const Case cases[] = {
      {"[A]\r\nk=1\r\n\r\n\r\n[B]\r\n", "[B]\r\n"},
      {"[A]\r\nk=1\r\n\r\n; about B\r\n\r\n[B]\r\n", "; about B\r\n\r\n[B]\r\n"},
      {"[A]\r\nk=1\r\n; c\r\n\r\n\r\n[B]\r\n", "[B]\r\n"},  // two blanks after the comment: all goes
      {"x=0\r\n[A]\r\nk=1\r\n; end\r\n", "x=0\r\n; end\r\n"},
      {"[A]\r\n[B]\r\nk=1\r\n", "[B]\r\nk=1\r\n"},
  };
  for (const auto& c : cases) {
    TIni t(c.text);
    t.ini.EraseSection("a");
    EXPECT_EQ(t.ini.SaveToText(), c.saved) << c.text;
    EXPECT_EQ(t.ini.ReadString("A", "k", "none"), "none");
  }
  TIni missing("[B]\r\n");
  missing.ini.EraseSection("A");
  // Erasing a section that is not there still marks the file modified.
  EXPECT_TRUE(missing.ini.Modified());
}

TEST(FastIni, WriteStringWithAnEmptyKey) {
  TIni t("[A]\r\nk=1\r\n[B]\r\nk=2\r\n");
  t.ini.WriteString("A", "", "value");  // ignored
  EXPECT_FALSE(t.ini.Modified());
  t.ini.WriteString("A", "", "");       // erases A
  EXPECT_EQ(t.ini.SaveToText(), "[B]\r\nk=2\r\n");
}

TEST(FastIni, ListingsAndDeletion) {
  TIni t("[S]\r\na = 1 ; c\r\ntext\r\nb=2\r\n[T]\r\nc=3\r\n");
  // Listings clear their output first, so "stale" disappears; the text line without "=" is no key,
  // and the inline comment is cut from the value.
  Lines keys{"stale"};
  t.ini.ReadSection("S", keys);
  EXPECT_EQ(keys, (Lines{"a", "b"}));
  t.ini.ReadSectionValues("s", keys);
  EXPECT_EQ(keys, (Lines{"a=1", "b=2"}));
  t.ini.ReadSection("missing", keys);
  EXPECT_TRUE(keys.empty());
  t.ini.DeleteKey("S", "a");
  t.ini.DeleteKey("S", "missing");
  EXPECT_EQ(t.ini.ReadString("T", "c", ""), "3");
  EXPECT_EQ(t.ini.SaveToText(), "[S]\r\ntext\r\nb=2\r\n[T]\r\nc=3\r\n");
  const TStatistics& st = t.ini.Items().Statistics();
  EXPECT_EQ(st.Sections, 2);
  EXPECT_EQ(st.Entries, 3);
  EXPECT_EQ(st.Blanks, 0);
  try {
    // Five lines remain after the deletion, so index 6 is out of range and throws with the list's
    // German message.
    t.ini.Items().Item(6);
    FAIL() << "no exception";
  } catch (const EStringListError& e) {
    EXPECT_EQ(e.Message(), Ansi("Der Index der Liste überschreitet das Maximum (6)"));
  }
}

TEST(FastIni, TypedValues) {
  TIni t("[N]\r\nhex=0x1F\r\nHEX=0XffffFFFF\r\nbare=0x\r\nneg=-12\r\nbad=12a\r\nbig=2147483648\r\nmin=-2147483648\r\n");
  struct Case {
    const char* key;
    int32_t expected;
  };
  // "HEX" reads 31, not -1, because key names ignore case and this small section returns the first
  // match; a bare 0x, trailing letters or decimal overflow give the default 7.
  const Case cases[] = {{"hex", 31}, {"HEX", 31}, {"bare", 7}, {"neg", -12}, {"bad", 7}, {"big", 7},
                        {"min", INT32_MIN}, {"missing", 7}};
  for (const auto& c : cases) EXPECT_EQ(t.ini.ReadInteger("N", c.key, 7), c.expected) << c.key;
  int32_t all = 0;
  // A hex value may use all 32 bits, so 0xFFFFFFFF is -1.
  EXPECT_TRUE(IniTextToInteger("0xFFFFFFFF", all));
  EXPECT_EQ(all, -1);
  t.ini.WriteInteger("N", "w", -5);
  t.ini.WriteBool("N", "flag", true);
  EXPECT_EQ(t.ini.ReadString("N", "w", ""), "-5");
  EXPECT_TRUE(t.ini.ReadBool("N", "flag", false));
  // Any nonzero integer reads as true, here -12.
  EXPECT_TRUE(t.ini.ReadBool("N", "neg", false));
  EXPECT_TRUE(t.ini.ReadBool("N", "missing", true));
  // Floats are written and read with the global decimal separator, here a comma.
  FormatSettings().DecimalSeparator = ',';
  t.ini.WriteFloat("N", "f", 2.5);
  EXPECT_EQ(t.ini.ReadString("N", "f", ""), "2,5");
  EXPECT_DOUBLE_EQ(t.ini.ReadFloat("N", "f", 0), 2.5);
  EXPECT_DOUBLE_EQ(t.ini.ReadFloat("N", "bad", 9), 9);
}

TEST(FastIniFile, ReadsLazilyOnceAndWritesOnlyWhenChanged) {
  TScratchFolder scratch;
  // Neither the file nor its folders exist: reading gives defaults, and the write in the
  // destructor creates the folders.
  const std::string name = scratch / "sub/dir/UserMode.INI";
  {
    TFastIniFile ini(name);
    EXPECT_EQ(ini.ReadString("MODE", "k", "default"), "default");  // missing file reads empty
    ini.WriteString("MODE", "k", "v");
  }  // destruction writes, folders created
  EXPECT_EQ(Content(name), "[MODE]\r\nk=v\r\n");

  TFastIniFile ini(name);
  // The file is first read at the first lookup, not at construction, so this later content is what
  // loads; after that it is never read again.
  ASSERT_EQ(ReplaceFileContent(name, "[MODE]\r\nk=changed before first use\r\n"), 0);
  EXPECT_FALSE(ini.Loaded());
  EXPECT_EQ(ini.ReadString("MODE", "k", ""), "changed before first use");
  ASSERT_EQ(ReplaceFileContent(name, "[MODE]\r\nk=later\r\n"), 0);
  EXPECT_EQ(ini.ReadString("MODE", "k", ""), "changed before first use");  // never re-read
  ini.UpdateFile();  // not modified: the file stays
  EXPECT_EQ(Content(name), "[MODE]\r\nk=later\r\n");
  ini.EraseSection("none");  // marks modified
  ini.UpdateFile();
  // UpdateFile writes the whole cached text back, over the outside change.
  EXPECT_EQ(Content(name), "[MODE]\r\nk=changed before first use\r\n");
}

TEST(FastIniFile, FlushKeepsPermissionsAndFailsWithoutHarm) {
  TScratchFolder scratch;
  const std::string name = scratch / "ALTEURO.INI";
  ASSERT_EQ(ReplaceFileContent(name, "[COUNTRY]\r\nEURO=1\r\n"), 0);
  // A read-only file is still rewritten on flush, and its 0444 mode is kept.
  ASSERT_EQ(ChangeMode(name, 0444), 0);
  {
    TFastIniFile ini(name);
    ini.WriteString("COUNTRY", "EURO", "0");
  }
  EXPECT_EQ(Content(name), "[COUNTRY]\r\nEURO=0\r\n");
  EXPECT_EQ(QueryPath(name).mode, 0444u);

  ASSERT_EQ(MakeFolder(scratch / "taken"), 0);
  TFastIniFile blocked(scratch / "taken");  // a folder stands where the file should be
  blocked.WriteString("S", "k", "v");
  // A failed write throws and leaves Modified set, so the changes are not dropped.
  EXPECT_THROW(blocked.UpdateFile(), EFCreateError);
  EXPECT_TRUE(blocked.Modified());

  ASSERT_EQ(ReplaceFileContent(scratch / "file", "x"), 0);
  TFastIniFile noFolder(scratch / "file/sub/x.ini");
  noFolder.WriteString("S", "k", "v");
  try {
    noFolder.UpdateFile();
    FAIL() << "no exception";
  } catch (const EInOutError& e) {
    // A path through a plain file fails while creating the folders, with EInOutError rather than
    // EFCreateError.
    EXPECT_EQ(e.Message(), "Verzeichnis kann nicht erstellt werden");
  }
}

TEST(FileStreamEx, OpenModesAndMessages) {
  TScratchFolder scratch;
  {
    TFileStreamEx created(scratch / "f", TFileOpenMode::Create);
    created.WriteText("abc");
  }
  TFileStreamEx read(scratch / "f", TFileOpenMode::Read);
  EXPECT_EQ(read.ReadRest(), "abc");
  EXPECT_EQ(read.Write("x", 1), 0);  // read only
  try {
    TFileStreamEx missing(scratch / "none", TFileOpenMode::Read);
    FAIL() << "no exception";
  } catch (const EFCreateError& e) {
    // Each message puts the path inside a German sentence, naming opening for Read and creating
    // for Create.
    EXPECT_EQ(e.Message(), Ansi("Datei ") + (scratch / "none") + Ansi(" kann nicht geöffnet werden"));
  }
  try {
    TFileStreamEx folder(scratch / "no/f", TFileOpenMode::Create);
    FAIL() << "no exception";
  } catch (const EFCreateError& e) {
    EXPECT_EQ(e.Message(), "Datei " + (scratch / "no/f") + " kann nicht erstellt werden");
  }
}

// True while `path` is the text of a running program (opening it for writing
// fails with ETXTBSY).
bool FileIsBusy(const std::string& path) {
  const int fd = ::open(path.c_str(), O_WRONLY);
  // A successful open means the file is not busy, so it is closed at once.
  if (fd >= 0) ::close(fd);
  return fd < 0 && errno == ETXTBSY;
}

TEST(FileStreamEx, OpenWaitsForABusyFile) {
  // A running program's file cannot be opened for writing (ETXTBSY) until
  // the program has ended: the open waits for that.
  TScratchFolder scratch;
  const std::string program = scratch / "busy";
  std::string bytes;
  // A copy of /bin/sleep is run so the test owns a file that the running process keeps busy.
  ASSERT_EQ(ReadWholeFile("/bin/sleep", bytes), 0);
  ASSERT_EQ(ReplaceFileContent(program, bytes), 0);
  ASSERT_EQ(ChangeMode(program, 0755), 0);
  const int pid = StartProcess(program, {"1"});
  ASSERT_GT(pid, 0);
  // On a loaded machine the child may not have reached exec yet.
  for (int waited = 0; !FileIsBusy(program) && waited < 5000; waited += 10) SleepMs(10);
  ASSERT_TRUE(FileIsBusy(program));
  int attempts = 0;
  // AttemptPatiently calls again while the result is EBUSY: two EBUSY results and then 0 make
  // three attempts.
  EXPECT_EQ(AttemptPatiently([&] {
              ++attempts;
              return attempts < 3 ? EBUSY : 0;
            }),
            0);
  EXPECT_EQ(attempts, 3);
  {
    // Opening the busy file for ReadWrite waits instead of failing; the child sleeps one second,
    // so the open returns once it has ended.
    TFileStreamEx stream(program, TFileOpenMode::ReadWrite);
    // The file stops being busy a moment before the child turns into a zombie.
    for (int waited = 0; ProcessRunning(pid) && waited < 200; waited += 10) SleepMs(10);
    EXPECT_FALSE(ProcessRunning(pid));
  }
  WaitProcess(pid);
  EXPECT_EQ(AttemptPatiently([] { return ENOENT; }), ENOENT);  // hopeless: no wait
}

}  // namespace
}  // namespace sp

namespace sp {
namespace {

TEST(IniScan, CountsLinesByKindAndFindsHeaders) {
  struct Case {
    std::string_view text;
    int32_t lines, blanks, comments;
    bool onlyCrLf;
    std::vector<TIniHeader> headers;
  };
  const Case cases[] = {
      {"", 0, 0, 0, true, {}},
      {"a", 1, 0, 0, false, {}},
      {"[A]\r\nk=1\r\n", 2, 0, 0, true, {{0, 3, 0}}},
      {"\r\n;c\r\n[B]\r\n [no]\r\n[x\r\n[]\r\n", 6, 1, 1, true, {{6, 9, 2}, {22, 24, 5}}},
      {"a\n\rb\r\r\n[C]", 5, 2, 0, false, {{7, 10, 4}}},
      {"[", 1, 0, 0, false, {}},
      {"]\n[D]x\n;", 3, 0, 1, false, {}},
  };
  for (const auto& c : cases) {
    // The block scanner and the plain reference must agree on every field of every case.
    for (const TIniScan& scan : {ScanIniText(c.text), ScanIniTextPlain(c.text)}) {
      EXPECT_EQ(scan.lines, c.lines) << c.text;
      EXPECT_EQ(scan.blanks, c.blanks) << c.text;
      EXPECT_EQ(scan.comments, c.comments) << c.text;
      EXPECT_EQ(scan.onlyCrLf, c.onlyCrLf) << c.text;
      EXPECT_EQ(scan.headers, c.headers) << c.text;
    }
  }
}

TEST(IniScan, BlockScanAgreesWithTheLineByLineReference) {
  // Texts made of the bytes that matter, across 64-byte block edges.
  const char alphabet[] = {'\r', '\n', ';', '[', ']', 'k', '=', '{', '\x1B', ' '};
  // A fixed seed makes the 2000 texts, 0 to 299 bytes long, the same on every run; bits from 16
  // upward of the state choose each byte.
  uint32_t state = 12345;
  for (int round = 0; round < 2000; ++round) {
    std::string text;
    const int length = static_cast<int>(state % 300);
    for (int i = 0; i < length; ++i) {
      state = state * 1103515245u + 12345u;
      text += alphabet[(state >> 16) % sizeof alphabet];
    }
    state = state * 1103515245u + 12345u;
    ASSERT_EQ(ScanIniText(text), ScanIniTextPlain(text)) << round;
  }
}

TEST(FastIni, ItemsAreReachableByIndexAcrossSplitAndUnsplitSections) {
  TIni t("pre\r\n[A]\r\na=1\r\n[B]\r\nb=2\r\n");
  // Five lines: "pre", two headers and two entries; the read parses only section B, so the entry
  // in A keeps its raw text as Name while B's entry shows just its key.
  EXPECT_EQ(t.ini.Items().Count(), 5);
  EXPECT_EQ(t.ini.ReadString("B", "b", ""), "2");
  const std::string_view names[] = {"pre", "[A]", "a=1", "[B]", "b"};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(t.ini.Items().Item(i).Name, names[i]) << i;
  EXPECT_EQ(t.ini.Items().Item(4).Kind, lkEntry);
  EXPECT_EQ(t.ini.Items().Item(2).Kind, lkRaw);  // never looked at
  // A negative index throws, just as one past the end does.
  EXPECT_THROW(t.ini.Items().Item(-1), EStringListError);
}

}  // namespace
}  // namespace sp
