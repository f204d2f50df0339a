/*
 * Tests how notes are read and how workbook links are recorded in them. Notes in RTF and in plain
 * text are read as text, and a link to a workbook is appended to either kind. The tests also find
 * the workbook links in a note, shorten links for display and match whole words. NoteLinksTest
 * creates a real file under a scratch server root, because link lookup only reports workbooks that
 * exist. In a link the server root reads "[SERVER]" and blanks read '*'. A recorded link is
 * followed by two blanks.
 */
#include "import/notelinks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/filesys.h"
#include "support/files.h"
#include "support/rtftext.h"
#include "support/rtfwrite.h"
#include "support/text1252.h"
#include "support/texttools.h"
#include "testing/scratchfolder.h"

namespace sp {
namespace {

// Reads the whole fixture file as bytes.
std::string Note(const std::string& name) { return Content(std::string(NOTE_FIXTURES) + "/" + name); }

// A LibreOffice text export as the system's text: Windows-1252, CR LF,
// without the byte-order mark and the six-per-em spaces (U+2006) the export
// puts before each blank of a run of blanks.
std::string ExportedText(const std::string& name) {
  // The U+2006 bytes are removed while the text is still UTF-8, before conversion to Windows-1252.
  std::string utf8 = ReplaceTextAll(Note(name), "\xE2\x80\x86", "");
  // rfind from position 0 only matches at the start, so this is a prefix test for the byte-order
  // mark.
  if (utf8.rfind("\xEF\xBB\xBF", 0) == 0) utf8.erase(0, 3);
  return ReplaceTextAll(Utf8ToAnsi(utf8), "\n", "\r\n");
}

// The text of the note of written_by_sheetpull.rtf.
const std::string kWrittenText =
    Ansi("Liefertermin: KW 12\r\nAnsprechpartner:\tFrau Weiß\r\nRabatt {3 %} laut Vertrag \\ Anlage\r\n");

// kCleanLink is the form WorkbookLinksOfNote returns: the scheme is dropped and '*' is turned back
// into a blank.
constexpr const char* kLink = "file://[SERVER]Kunden/Liste*1.xls";
constexpr const char* kCleanLink = "[SERVER]Kunden/Liste 1.xls";

class NoteLinksTest : public ::testing::Test {
 protected:
  // The server root ends in '/', so the workbook path can be appended directly. The file is
  // created because only existing workbooks count as links.
  void SetUp() override {
    roots_.ServerRoot = Utf8ToAnsi(scratch_ / "Daten/");
    workbook_ = roots_.ServerRoot + "Kunden/Liste 1.xls";
    MakeFile(workbook_);
  }
  // The content does not matter; only the file's existence does.
  static void MakeFile(const std::string& path) { SaveStringsRetry({"x"}, path); }

  TScratchFolder scratch_;
  TInternalRootClass roots_;
  std::string workbook_;
};

// Paragraphs come out as CR LF and tabs stay tabs. Escaped braces and backslashes come out
// literally, and characters outside Windows-1252 read '?'. A cut-off document yields its text up
// to the cut, without a final line end.
TEST(NoteText, ReadsNotesWrittenByLibreOfficeAndByHand) {
  const struct {
    const char* file;
    std::string text;
  } cases[] = {
      {"lo_formatted.rtf", Ansi("Lieferung an Müller & Söhne, Preis 12,50 €\r\n"
                                "Zeile mit\tTab und {Klammern} \\ Rückstrich\r\n"
                                "Griechisch ? und Pfeil ?\r\nneue Zeile\r\n")},
      {"lo_plain.rtf", Ansi("Bitte Liefertermin beachten.\r\nImport vom 12.03.:\r\n"
                            "file://[SERVER]Kunden/Liste*1.xls  \r\nÜberprüft von K. Weiß\r\n")},
      {"hand_editor.rtf", "Erste Zeile\r\nFett und normal\r\n"},
      {"hand_nested.rtf", "ABCD {x}\xA0y" + Ansi("€z ?wä Verweis")},
      {"hand_cut.rtf", "Text vor dem Schnitt\r\nfett"},
  };
  for (const auto& c : cases) EXPECT_EQ(RtfToText(Note(c.file)), c.text) << c.file;
}

TEST_F(NoteLinksTest, TheLinkIsAParagraphOfItsOwnInARichTextNote) {
  for (const char* file : {"lo_formatted.rtf", "hand_editor.rtf", "hand_nested.rtf", "hand_cut.rtf"}) {
    SCOPED_TRACE(file);
    const std::string note = Note(file);
    const std::string oldText = RtfToText(note);
    const std::string recorded = RecordWorkbookLink(roots_, note, workbook_);

    const bool closed = oldText.empty() || oldText.back() == '\n';
    // A line end goes before the link only when the old text does not already end in one.
    EXPECT_EQ(RtfToText(recorded), oldText + (closed ? "" : "\r\n") + kLink + "  ");
    // When the note holds a complete document, the bytes before and after its end must survive
    // unchanged, so the link is inserted exactly there.
    const size_t end = RtfDocumentEnd(note);
    if (end != std::string::npos) {  // every byte of a whole document kept
      EXPECT_EQ(recorded.substr(0, end), note.substr(0, end));
      EXPECT_EQ(recorded.substr(recorded.size() - (note.size() - end)), note.substr(end));
    }
    EXPECT_EQ(WorkbookLinksOfNote(roots_, recorded), std::vector<std::string>{kCleanLink});
    // Recording a second time finds the link and changes nothing.
    EXPECT_EQ(RecordWorkbookLink(roots_, recorded, workbook_), recorded);
  }
}

TEST_F(NoteLinksTest, ALinkAlreadyInTheNoteIsNotRecordedAgain) {
  const std::string note = Note("lo_plain.rtf");
  // lo_plain.rtf already holds the link as a whole word, so the note is returned as it is.
  EXPECT_EQ(RecordWorkbookLink(roots_, note, workbook_), note);
  EXPECT_EQ(WorkbookLinksOfNote(roots_, note), std::vector<std::string>{kCleanLink});
}

TEST_F(NoteLinksTest, APlainTextNoteStaysPlainText) {
  const std::string link = kLink;
  // A non-empty note always gets CR LF before the link, even after a closing line end. The link is
  // only found as a whole word in the same letter case; inside a longer word or in other case it
  // is appended again.
  const struct {
    const char* name;
    std::string note;
    std::string recorded;
  } cases[] = {
      {"empty", "", link + "  "},
      {"text", "Notiz", "Notiz\r\n" + link + "  "},
      {"text with a closing line end", "Notiz\r\n", "Notiz\r\n\r\n" + link + "  "},
      {"the link as a word", "Import: " + link + "\r\nx", "Import: " + link + "\r\nx"},
      {"the link at the end", "a\t" + link, "a\t" + link},
      {"the link inside a longer word", link + "x", link + "x\r\n" + link + "  "},
      {"the link in other letter case", "FILE://[SERVER]Kunden/Liste*1.xls",
       "FILE://[SERVER]Kunden/Liste*1.xls\r\n" + link + "  "},
  };
  for (const auto& c : cases) {
    const std::string recorded = RecordWorkbookLink(roots_, c.note, workbook_);
    EXPECT_EQ(recorded, c.recorded) << c.name;
    // Recording never turns plain text into RTF.
    EXPECT_FALSE(IsRtf(recorded)) << c.name;
  }
}

TEST_F(NoteLinksTest, TheLinkNamesTheWorkbookUnderTheServerRoot) {
  EXPECT_EQ(WorkbookLink(roots_, workbook_), kLink);
  EXPECT_EQ(WorkbookLink(roots_, "/anderswo/Liste 2.xls"), "file:///anderswo/Liste*2.xls");
  EXPECT_EQ(WorkbookLink(TInternalRootClass{}, "/a b/c.xls"), "file:///a*b/c.xls");
}

// Only existing files with the extensions xls, xlsx, xlsm, ods or csv count, in any letter case.
// fehlt.xls is missing, c.pdf and h.xlsb have other extensions, and repeats keep their place in
// the note.
TEST_F(NoteLinksTest, WorkbookLinksAreTheExistingWorkbookFilesInNoteOrder) {
  MakeFile(roots_.ServerRoot + "b.XLS");
  MakeFile(roots_.ServerRoot + "c.pdf");
  MakeFile(roots_.ServerRoot + "d.Xlsx");
  MakeFile(roots_.ServerRoot + "e.xlsm");
  MakeFile(roots_.ServerRoot + "f.ods");
  MakeFile(roots_.ServerRoot + "g.CSV");
  MakeFile(roots_.ServerRoot + "h.xlsb");
  const std::string note = TextToRtf(
      "file://[SERVER]b.XLS  file://[SERVER]fehlt.xls\r\n"
      "file://[SERVER]c.pdf file://[SERVER]Kunden/Liste*1.xls file://[SERVER]b.XLS file://[SERVER]h.xlsb "
      "file://[SERVER]d.Xlsx file://[SERVER]e.xlsm file://[SERVER]f.ods file://[SERVER]g.CSV");
  EXPECT_EQ(WorkbookLinksOfNote(roots_, note),
            (std::vector<std::string>{"[SERVER]b.XLS", kCleanLink, "[SERVER]b.XLS", "[SERVER]d.Xlsx", "[SERVER]e.xlsm",
                                      "[SERVER]f.ods", "[SERVER]g.CSV"}));
  EXPECT_TRUE(WorkbookLinksOfNote(roots_, "").empty());
}

TEST(NoteLinks, TheDisplayListShortensLongLinks) {
  const std::string forty(40, 'a');
  const std::string sixty = std::string(19, 'b') + std::string(41, 'c');
  // Up to 40 characters a link is kept. A longer one shows ".." plus its last 41 characters, so
  // the 41-character forty+"d" keeps all of its characters and the sixty-character link keeps its
  // 41 'c's. An empty entry stays empty.
  EXPECT_EQ(LinkDisplayList({forty, forty + "d", sixty, ""}),
            (std::vector<std::string>{forty, ".." + forty + "d", ".." + std::string(41, 'c'), ""}));
}

TEST(NoteLinks, WholeWordsStandBetweenBlanksControlsAndTheEnds) {
  const struct {
    const char* text;
    bool found;
  } cases[] = {
      {"ab", true},      {"x ab", true},  {"ab\r\n", true},  {"\tab\t", true}, {"xab", false},
      {"abx", false},    {"AB", false},   {"xab ab", true},  {"a b", false},   {"", false},
      {"ab.", false},
  };
  // Matching is case-sensitive, and a period counts as part of a word, so "ab." does not match.
  for (const auto& c : cases) EXPECT_EQ(ContainsWholeWord(c.text, "ab"), c.found) << c.text;
  // An empty word is never found.
  EXPECT_FALSE(ContainsWholeWord("a b", ""));
}

TEST_F(NoteLinksTest, LibreOfficeReadsTheNotesThisProgramWrites) {
  const std::string written = RecordWorkbookLink(roots_, TextToRtf(kWrittenText), workbook_);
  // The written note must match the stored fixture byte for byte. The LibreOffice text export of
  // that fixture must show the same text plus a final line end.
  EXPECT_EQ(written, Note("written_by_sheetpull.rtf"));
  EXPECT_EQ(RtfToText(written), kWrittenText + kLink + "  ");
  EXPECT_EQ(ExportedText("written_by_sheetpull.lo.txt"), kWrittenText + kLink + "  \r\n");

  const std::string appended = RecordWorkbookLink(roots_, Note("lo_formatted.rtf"), workbook_);
  EXPECT_EQ(appended, Note("lo_formatted_with_link.rtf"));
  EXPECT_EQ(ExportedText("lo_formatted_with_link.lo.txt"), RtfToText(appended) + "\r\n");
}

}  // namespace
}  // namespace sp
