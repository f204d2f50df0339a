/*
 * Tests how a document is opened: by the program remembered for its extension in the program
 * memory file, by the desktop opener otherwise, or by a program an installed chooser picks, which
 * is then remembered. Every opening runs one of the recorder scripts, and each test checks the
 * lines that script wrote: its tag, the argument count and each argument. A test can install a
 * fake chooser to control whether a choice is asked for and what it returns.
 */
#include <gtest/gtest.h>

#include "linksfixture.h"
#include "recorder.h"
#include "support/files.h"
#include "support/opendocument.h"

namespace sp {
namespace {

// Counts how often a choice is asked for and answers with `requested`. ChooseProgram keeps the
// preset it was shown and hands back `pick`, reporting success only when `pick` is non-empty, so
// the default empty `pick` acts like a cancelled choice.
class TFakeChooser : public IProgramChooser {
 public:
  bool ChoiceRequested() override {
    ++asked;
    return requested;
  }
  bool ChooseProgram(const std::string& preset, const std::string& startFolder, std::string& chosen) override {
    seenPreset = preset;
    chosen = pick;
    return !pick.empty();
  }
  bool requested = true;
  std::string pick;
  std::string seenPreset;
  int asked = 0;
};

class OpenDocumentTest : public TClientRootTest {
 protected:
  // Open jobs are waited for before the chooser is uninstalled, so no job is still running when
  // the test's local chooser is removed.
  void TearDown() override {
    WaitForOpenJobs();
    InstallProgramChooser(nullptr);
    TClientRootTest::TearDown();
  }
  std::vector<std::string> Recorded(const std::string& tag) { return programs_.Recorded(tag); }

  // Built from the base fixture's scratch folder, and declared before `recorder_`, which binds to
  // a string inside it; reordering these two members would bind the reference to an unbuilt
  // object.
  TRecorderPrograms programs_{scratch_};
  const std::string& recorder_ = programs_.ChosenProgram();
};

TEST_F(OpenDocumentTest, RememberedProgramGetsTheDocumentAsOneArgument) {
  // Memory entries have the form "extension=program". The document below ends in ".TXT", and the
  // program saved for ".txt" records it, so extensions match regardless of case.
  SaveStringsRetry({".pdf=/nowhere", ".txt=" + recorder_}, ProgramMemoryFile());
  // A name full of shell syntax stays one argument and runs nothing.
  const std::string document = Scratch("a b; touch pwned $(touch pwned2) `touch pwned3`.TXT");
  // The surrounding quotes are removed, and the whole name reaches the program as its single
  // argument.
  OpenDocument("open", "\"" + document + "\"", false);
  EXPECT_EQ(Recorded("chosen"), (std::vector<std::string>{"chosen", "1", document}));
  EXPECT_FALSE(FileExistsSafe(Scratch("pwned")));
  EXPECT_FALSE(FileExistsSafe("pwned"));
  EXPECT_FALSE(FileExistsSafe("pwned2"));
  EXPECT_FALSE(FileExistsSafe("pwned3"));
}

TEST_F(OpenDocumentTest, WithoutMemoryTheDesktopOpenerOpens) {
  // With no memory file, the associated program and the one chosen without asking are both the
  // desktop opener's path.
  EXPECT_EQ(AssociatedProgram("x.xls"), programs_.Opener());
  EXPECT_EQ(ChooseProgram("x.xls"), programs_.Opener());
  OpenDocument("open", Scratch("Kunde A.xls"), false);
  EXPECT_EQ(Recorded("opener"), (std::vector<std::string>{"opener", "1", Scratch("Kunde A.xls")}));
}

TEST_F(OpenDocumentTest, UrlsIgnoreTheMemory) {
  SaveStringsRetry({".de=" + recorder_}, ProgramMemoryFile());
  // A ".de" entry exists, yet the URL still goes to the desktop opener with its quotes removed.
  OpenDocument("open", "\"https://www.firma.de\"", false);
  EXPECT_EQ(Recorded("opener"), (std::vector<std::string>{"opener", "1", "https://www.firma.de"}));
}

TEST_F(OpenDocumentTest, DocumentsThatLookLikeOptionsAreNoOptions) {
  OpenDocument("open", "-rf.xls", false);
  // A relative document that starts with "-" is handed over as "./-rf.xls", so the opener cannot
  // read it as an option.
  EXPECT_EQ(Recorded("opener"), (std::vector<std::string>{"opener", "1", "./-rf.xls"}));
}

TEST_F(OpenDocumentTest, ChosenProgramIsRememberedAndUsed) {
  TFakeChooser chooser;
  chooser.pick = recorder_;
  InstallProgramChooser(&chooser);
  SaveStringsRetry({".pdf=/opt/viewer", ".xls=/opt/old"}, ProgramMemoryFile());
  // `true` permits the chooser, and the fake's `requested` defaults to true, so it is asked.
  OpenDocument("open", Scratch("Liste.XLS"), true);
  // The preset offered to the chooser is the opener's path, not the "/opt/old" entry remembered
  // for ".xls".
  EXPECT_EQ(chooser.seenPreset, programs_.Opener());
  EXPECT_EQ(Recorded("chosen"), (std::vector<std::string>{"chosen", "1", Scratch("Liste.XLS")}));
  std::vector<std::string> memory;
  LoadStringsRetry(memory, ProgramMemoryFile());
  // The ".xls" entry is replaced in place by the chosen program, and the ".pdf" entry and the
  // order are kept.
  EXPECT_EQ(memory, (std::vector<std::string>{".pdf=/opt/viewer", ".xls=" + recorder_}));
  EXPECT_EQ(ChooseProgram("other.xls"), recorder_);
}

TEST_F(OpenDocumentTest, CancelledChoiceOpensNothing) {
  TFakeChooser chooser;
  InstallProgramChooser(&chooser);
  // `pick` is empty, so the choice fails: nothing is opened and no memory file is written.
  OpenDocument("open", Scratch("Liste.xls"), true);
  WaitForOpenJobs();
  EXPECT_EQ(chooser.asked, 1);
  EXPECT_FALSE(FileExistsSafe(ProgramMemoryFile()));
  // A later opening that is not asked about still works, so nothing was pending.
  chooser.requested = false;
  OpenDocument("open", Scratch("Liste.xls"), true);
  EXPECT_EQ(Recorded("opener"), (std::vector<std::string>{"opener", "1", Scratch("Liste.xls")}));
}

TEST_F(OpenDocumentTest, ChooserIsOnlyAskedWhenAllowed) {
  TFakeChooser chooser;
  chooser.pick = recorder_;
  InstallProgramChooser(&chooser);
  // `false` forbids asking, so even a chooser with a pick is not consulted and the opener records
  // its three lines.
  OpenDocument("open", Scratch("a.xls"), false);
  EXPECT_EQ(Recorded("opener").size(), 3u);
  EXPECT_EQ(chooser.asked, 0);
}

// Only one enclosing pair is removed, and only when the text both starts and ends with a quote and
// is longer than one character. A lone quote or an unmatched closing quote stays as it is.
TEST(OpenDocument, UnquotesOnePair) {
  EXPECT_EQ(UnquoteDocument("\"a b\""), "a b");
  EXPECT_EQ(UnquoteDocument("\"\"x\"\""), "\"x\"");
  EXPECT_EQ(UnquoteDocument("\""), "\"");
  EXPECT_EQ(UnquoteDocument("a\""), "a\"");
}

}  // namespace
}  // namespace sp
