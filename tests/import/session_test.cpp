// The import's side of an order without a window: receiving it (net check,
// caption, reopening a linked workbook), opening a workbook, and
// "Übernehmen" as the host sees the section and the rules store afterwards.
#include "import/importsession.h"

#include <gtest/gtest.h>
#ifndef _WIN32
#include <signal.h>
#include <sys/resource.h>
#endif

#include <filesystem>

#include "datagrid/griddata.h"
#include "frame/orderlines.h"
#include "import/articletable.h"
#include "import/importworkbook.h"
#include "import/layoutkey.h"
#include "import/pairingstore.h"
#include "import/rulegrid.h"
#include "import/rulesstore.h"
#include "import/transfer.h"
#include "platform/filesys.h"
#include "platform/errors.h"
#include "support/files.h"
#include "support/text1252.h"
#include "testing/calcrecorder.h"
#include "testing/gridcells.h"
#include "testing/hostsection.h"
#include "testing/importorder.h"
#include "testing/scratchfolder.h"
#include "testing/sqlfile.h"

namespace sp {
namespace {

using sp::testing::GridCells;
using sp::testing::MapValue;
using sp::testing::OrderReady;
using sp::testing::TArticlesInMemory;
using sp::testing::THostSection;
using sp::testing::TImportOrder;
using sp::testing::TRecordingChannel;
using sp::testing::TRecordingView;

constexpr int32_t kHostWindow = 77;

// Three sheets "Übersicht" (40 x 256), "Preisänderung" (3 x 2), "Leer".
std::string FixtureWorkbook() { return std::string(WORKBOOK_FIXTURES) + "/sheetjs_biff8.xls"; }

class TRecordingImportView : public TImportView {
 public:
  TRecordingImportView() { DefineRuleGridColumns(Rules); }
  TDataGridData& RuleGrid() override { return Rules; }
  int ChooseLinkedWorkbook(const std::vector<std::string>& displayList) override {
    Offered.push_back(displayList);
    return Choice;
  }
  void ProcessPendingEvents() override { ++Pumps; }
  void ShowOpenedWorkbook() override { Opened.push_back(session->WorkbookFileName); }
  void ShowLoadedRules() override { ++RulesShown; }
  void ShowRulesNotice(const std::string& notice) override { Notices.push_back(notice); }
  bool Confirm(const std::string& question) override {
    Questions.push_back(question);
    return Answer;
  }

  TDataGridData Rules;
  std::vector<std::string> Notices;
  std::vector<std::string> Questions;
  bool Answer = true;
  TImportSession* session = nullptr;
  std::vector<std::vector<std::string>> Offered;
  int Choice = -1;
  int Pumps = 0;
  std::vector<std::string> Opened;
  int RulesShown = 0;
};

class ImportSessionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetEnvironmentText("ORV_COMMON_DOCUMENTS", documents_.Path());
    importView.session = &session;
    session.Start({kHostWindow, 2, "/opt/module", -1});
    order.ConnectPath = ExcludeBackslash(database_.Path());
  }
  void TearDown() override { RemoveEnvironmentText("ORV_COMMON_DOCUMENTS"); }

  // The order goes into the section and the host announces it.
  void Receive() {
    order.PutInto(section);
    channel.Handler(OrderReady(section, kHostWindow));
  }
  void SetRule(TRuleColumn column, const std::string& text, int row = 1) {
    importView.Rules.SetCell(importView.Rules.IndexOfField(RuleFieldName(column)), row, text);
  }
  // A copy of the fixture workbook in the scratch folder.
  std::string CopiedWorkbook(const std::string& name) {
    const std::string target = workbooks_ / name;
    std::filesystem::copy_file(FixtureWorkbook(), target);
    return target;
  }

  std::string PrepareTransfer();
  // The map as "Übernehmen" must leave it: ACTION WRITE and three lines.
  void ExpectTransferred() {
    TMemTable map = section.Read();
    EXPECT_EQ(MapValue(map, "ACTION", "ValueB"), "WRITE");
    ASSERT_TRUE(map.Locate("Ident", "DATA"));
    TMemoryStream data(map.FieldByName("ValueA").AsString());
    EXPECT_EQ(ReadOrderLines(data).size(), 3u);
  }

  TScratchFolder documents_, database_, workbooks_;
  TRecordingView view;
  TRecordingChannel channel;
  TRecordingImportView importView;
  TImportSession session{view, importView, channel};
  TDataGridData& orderLines = session.OrderLines();
  THostSection section;
  TImportOrder order;
};

TEST_F(ImportSessionTest, OrderThatIsNotNetIsRefusedAndTheFormCloses) {
  session.SetArticles(std::make_unique<TArticlesInMemory>());
  order.Netto = false;
  Receive();
  EXPECT_EQ(view.Messages, std::vector<std::string>{kOrderNotNet});
  EXPECT_EQ(view.CloseRequests, 1);
  EXPECT_TRUE(view.Captions.empty());
}

TEST_F(ImportSessionTest, NetOrderShowsTheAddressAsCaption) {
  session.SetArticles(std::make_unique<TArticlesInMemory>());
  Receive();
  EXPECT_TRUE(view.Messages.empty());
  EXPECT_EQ(view.CloseRequests, 0);
  EXPECT_EQ(view.Captions, std::vector<std::string>{"Muster GmbH"});
  EXPECT_TRUE(importView.Opened.empty());
}

// The order opens all the same, saying so; "Übernehmen" says it again and
// writes nothing; "Prüfen" raises for the form to show.
TEST_F(ImportSessionTest, MissingArticleDatabaseIsShownAndFailsTheTransfer) {
  Receive();
  EXPECT_FALSE(session.ArticlesConnected());
  EXPECT_EQ(view.Captions, std::vector<std::string>{"Muster GmbH"});
  const std::string database = TArticleTable::FileName(order.ConnectPath);
  const std::string sentence = DescribeFailure(Exception(""), TFailureAction::ReadArticles, database).Sentence;
  ASSERT_EQ(view.Failures.size(), 1u);
  EXPECT_EQ(view.Failures[0].first, sentence);
  EXPECT_TRUE(view.Failures[0].second.starts_with("Article table " + database + " cannot be opened: "))
      << view.Failures[0].second;
  session.WorkbookFileName = FixtureWorkbook();
  session.OpenWorkbook();
  SetRule(rcSheet, Ansi("Preisänderung"));
  SetRule(rcFromRow, "2");
  SetRule(rcDescription1, "B");
  EXPECT_FALSE(session.SaveOrder());
  ASSERT_EQ(view.Failures.size(), 2u);
  EXPECT_EQ(view.Failures[1], view.Failures[0]);
  TTransferReport report;
  EXPECT_THROW(session.CheckRules(report), EDatabaseError);
  TMemTable map = section.Read();
  EXPECT_EQ(MapValue(map, "ACTION", "ValueB"), "(absent)");
}

TEST_F(ImportSessionTest, WorkbookLinkedInTheNoteIsOpenedAgain) {
  const std::string first = CopiedWorkbook("Liste1.xls");
  const std::string second = CopiedWorkbook("Liste2.xls");
  const std::string missing = workbooks_ / "Fehlt.xls";
  struct TCase {
    std::string note;
    int choice;
    size_t offered;  // selection boxes shown
    std::vector<std::string> opened;
  };
  const std::vector<TCase> cases = {
      {"Siehe file://" + first + "  bitte", -1, 0, {first}},
      {"file://" + missing + "  file://" + second + "  ", -1, 0, {second}},
      {"file://" + first + "  file://" + second + "  ", -1, 1, {}},
      {"file://" + first + "  file://" + second + "  ", 1, 1, {second}},
      {"Keine Datei", -1, 0, {}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.note);
    importView.Offered.clear();
    importView.Opened.clear();
    importView.RulesShown = 0;
    importView.Choice = c.choice;
    session.SetArticles(std::make_unique<TArticlesInMemory>());
    order.Note = c.note;
    Receive();
    EXPECT_EQ(importView.Offered.size(), c.offered);
    EXPECT_EQ(importView.Opened, c.opened);
    EXPECT_EQ(importView.RulesShown, static_cast<int>(c.opened.size()));  // the rules came after the sheets
  }
}

// Without a store folder the workbook opens without stored rules, saying why.
TEST_F(ImportSessionTest, AStoreFolderThatCannotBeMadeIsShown) {
  session.SetArticles(std::make_unique<TArticlesInMemory>());
  Receive();
  const std::string storeFile = StoreFilePath(order.ConnectPath);
  ASSERT_EQ(ReplaceFileContent(ExcludeBackslash(ExtractFilePath(storeFile)), "a file"), 0);
  session.WorkbookFileName = FixtureWorkbook();
  session.OpenWorkbook();
  session.LoadRulesForLayout();
  const std::string detail = "Das Verzeichnis kann nicht erstellt werden";
  EXPECT_EQ(view.Failures, (std::vector<std::pair<std::string, std::string>>{
                               {DescribeFailure(Exception(detail), TFailureAction::ReadStore, storeFile).Sentence,
                                detail}}));
  EXPECT_EQ(importView.Notices, std::vector<std::string>{""});  // only the one opening cleared
  EXPECT_TRUE(session.Workbook().IsOpen());
}

TEST_F(ImportSessionTest, OpeningAWorkbookListsItsSheetsAndKeysItsLayout) {
  session.WorkbookFileName = FixtureWorkbook();
  SetRule(rcSheet, "alt");
  session.OpenWorkbook();
  const TColumn* sheet = importView.Rules.Columns().Find(importView.Rules.IndexOfField("sheet"));
  EXPECT_EQ(sheet->PickList, (std::vector<std::string>{Ansi("Übersicht"), Ansi("Preisänderung"), "Leer"}));
  EXPECT_EQ(importView.Rules.RowCount(), 2);
  EXPECT_EQ(importView.Rules.Cell(1, 1), "");
  EXPECT_EQ(session.Workbook().LayoutKey(), LayoutKey(Ansi("ÜbersichtPreisänderungLeer")));
  EXPECT_EQ(session.Workbook().Texts().CellText(0, 1, 2), "-17");

  // A file that cannot be read leaves the workbook, its pick list and the
  // rules as they were.
  SetRule(rcSheet, Ansi("Übersicht"));
  const std::string damaged = workbooks_ / "kaputt.xls";
  ASSERT_EQ(ReplaceFileContent(damaged, std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + "kaputt"), 0);
  for (const std::string& fileName : {std::string(workbooks_ / "fehlt.xls"), damaged}) {
    session.WorkbookFileName = fileName;
    EXPECT_THROW(session.OpenWorkbook(), Exception) << fileName;
    EXPECT_EQ(session.Workbook().LayoutKey(), LayoutKey(Ansi("ÜbersichtPreisänderungLeer")));
    EXPECT_EQ(session.Workbook().Texts().CellText(0, 1, 2), "-17");
    EXPECT_EQ(sheet->PickList.size(), 3u);
    EXPECT_EQ(importView.Rules.Cell(1, 1), Ansi("Übersicht"));
  }
}

// The option holds across opens and closes; switching it re-makes the texts
// of the open workbook, nothing else of it.
TEST(ImportWorkbook, FormattedTextsFollowTheOption) {
  TImportWorkbook workbook;
  EXPECT_FALSE(workbook.Formatted());
  workbook.SetFormatted(true);
  workbook.Open(std::string(WORKBOOK_FIXTURES) + "/lo_formatted.xlsx");
  EXPECT_EQ(workbook.Texts().CellText(0, 0, 0), "00471");
  EXPECT_EQ(workbook.Texts().CellText(0, 0, 2), "13%");
  const std::string layoutKey = workbook.LayoutKey();
  workbook.SetFormatted(false);
  EXPECT_EQ(workbook.Texts().CellText(0, 0, 0), "471");
  EXPECT_EQ(workbook.Texts().CellText(0, 0, 2), "0,125");
  EXPECT_EQ(workbook.Texts().CellText(0, 1, 0), "00471");  // a text stays as written
  EXPECT_EQ(workbook.LayoutKey(), layoutKey);
  workbook.SetFormatted(true);
  workbook.Close();
  EXPECT_TRUE(workbook.Formatted());
  EXPECT_EQ(workbook.Texts().SheetCount(), 0);
}

TEST_F(ImportSessionTest, TransferWithoutLinesKeepsTheOrderAsItWas) {
  session.SetArticles(std::make_unique<TArticlesInMemory>());
  order.Note = "Notiz";
  Receive();
  struct TCase {
    const char* what;
    bool workbook;
    std::string sheet;
  };
  for (const TCase& c : {TCase{"no workbook", false, "Leer"}, TCase{"unknown sheet", true, "Tabelle9"},
                         TCase{"empty sheet", true, "Leer"}}) {
    SCOPED_TRACE(c.what);
    view.Messages.clear();
    if (c.workbook) {
      session.WorkbookFileName = FixtureWorkbook();
      session.OpenWorkbook();
    }
    SetRule(rcSheet, c.sheet);
    SetRule(rcFromRow, "1");
    SetRule(rcToRow, "9");
    SetRule(rcDescription1, "A");
    EXPECT_FALSE(session.SaveOrder());
    EXPECT_EQ(view.Messages, std::vector<std::string>{std::string(kNoLinesTransferred)});
    TMemTable map = section.Read();
    EXPECT_EQ(MapValue(map, "ACTION", "ValueB"), "(absent)");
    EXPECT_EQ(MapValue(map, "INTERN", "ValueA"), "Notiz");
    EXPECT_FALSE(FileExistsSafe(StoreFileName(order.ConnectPath)));
  }
  EXPECT_TRUE(channel.Sent.empty() || channel.Sent.back().Code != 6067);
}

// Receives an order, opens a copy of the fixture workbook and sets rules
// that transfer three lines; returns the workbook's name.
std::string ImportSessionTest::PrepareTransfer() {
  auto articles = std::make_unique<TArticlesInMemory>();
  articles->ByShortText["-17"] = TArticle{"4711", 2.5};
  session.SetArticles(std::move(articles));
  order.Note = "Notiz";
  Receive();
  const std::string workbook = CopiedWorkbook("Liste.xls");
  session.WorkbookFileName = workbook;
  session.OpenWorkbook();
  SetRule(rcSheet, Ansi("Übersicht"));
  SetRule(rcFromRow, "3");
  SetRule(rcToRow, "7");
  SetRule(rcDescription1, "B");
  SetRule(rcPos, "(Nr. )A");
  return workbook;
}

TEST_F(ImportSessionTest, TransferWritesLinesStoresRulesAndRecordsTheLinkOnce) {
  const std::string workbook = PrepareTransfer();

  for (int pass = 0; pass < 2; ++pass) {
    SCOPED_TRACE(pass);
    ASSERT_TRUE(session.SaveOrder());
    TMemTable map = section.Read();
    EXPECT_EQ(MapValue(map, "ACTION", "ValueB"), "WRITE");
    ASSERT_TRUE(map.Locate("Ident", "DATA"));
    TMemoryStream data(map.FieldByName("ValueA").AsString());
    const std::vector<TOrderLine> lines = ReadOrderLines(data);
    ASSERT_EQ(lines.size(), 3u);  // rows 6 and 7 have no description
    EXPECT_EQ(lines[0].Cells[0], "*");
    EXPECT_EQ(lines[0].Cells[orderLines.IndexOfField("Bezeichnung1")], "-17");
    EXPECT_EQ(lines[0].Cells[orderLines.IndexOfField("ID_Artikel")], "4711");
    EXPECT_EQ(lines[0].Cells[orderLines.IndexOfField("Einzelbetrag")], "2,5");
    EXPECT_EQ(lines[1].Cells[orderLines.IndexOfField("Bezeichnung1")], "False");
    EXPECT_EQ(lines[2].Cells[orderLines.IndexOfField("Pos.")], "Nr. 3");
    const std::string note = MapValue(map, "INTERN", "ValueA");
    EXPECT_EQ(note, "Notiz\r\nfile://" + workbook + "  ");
  }

  // The second "Übernehmen" replaced the entry the first made.
  TRulesStore store(StoreFileName(order.ConnectPath));
  EXPECT_EQ(store.EntriesOfLayout(session.Workbook().LayoutKey()).size(), 1u);
  TDataGridData stored;
  DefineRuleGridColumns(stored);
  ASSERT_TRUE(store.LoadRulesForLayout(session.Workbook().LayoutKey(), stored));
  EXPECT_EQ(RulesFromGrid(stored), RulesFromGrid(importView.Rules));

  // The same layout opened again brings the rules back.
  session.OpenWorkbook();
  session.LoadRulesForLayout();
  EXPECT_EQ(RulesFromGrid(importView.Rules), RulesFromGrid(stored));
}

// A workbook with nothing stored opens with the rules its headers give;
// "Übernehmen" stores them with their headers, so the supplier's next offer,
// a column inserted, opens with them adapted and "Prüfen" says so first.
TEST_F(ImportSessionTest, ProposedRulesAreStoredAndFollowTheNextOffersColumns) {
  session.SetArticles(std::make_unique<TArticlesInMemory>());
  Receive();
  const std::string fixtures = PROPOSAL_FIXTURES;
  session.WorkbookFileName = fixtures + "/becker_1.xls";
  session.OpenWorkbookWithRules();
  EXPECT_EQ(session.WorkbookRules().Source, TRulesSource::Proposed);
  EXPECT_EQ(RulesFromGrid(importView.Rules), session.WorkbookRules().Rules);
  EXPECT_EQ(importView.Notices.back(), RulesNotice(session.WorkbookRules()));
  ASSERT_TRUE(session.SaveOrder());

  session.WorkbookFileName = fixtures + "/becker_2.xls";
  session.OpenWorkbookWithRules();
  EXPECT_EQ(session.WorkbookRules().Source, TRulesSource::Adapted);
  EXPECT_EQ(RulesFromGrid(importView.Rules).at(0)[rcPrice], "F");
  EXPECT_EQ(importView.Notices.back(), Ansi("Gespeicherte Regeln angepasst: Spalte «Preis» jetzt F statt E."));
  TTransferReport report;
  EXPECT_EQ(session.CheckRules(report).Count(), 12u);
  ASSERT_FALSE(report.Entries.empty());
  EXPECT_EQ(ReasonText(report.Entries[0]), Ansi("Regeln angepasst: Spalte «Preis» jetzt F statt E"));
  EXPECT_TRUE(importView.Questions.empty());
}

// A CSV text's one sheet is named as its file, and its layout keyed on its
// first row: the next file of the supplier, under another name, finds the
// rules stored for the first and they work on it.
TEST_F(ImportSessionTest, RulesOfACsvLayoutWorkOnTheNextFileOfAnotherName) {
  PrepareTransfer();
  const std::string csv = "Pos;Bezeichnung\r\n1;Schraube\r\n2;Mutter\r\n";
  const std::string first = workbooks_ / "Lieferung_Mai.csv";
  ASSERT_EQ(ReplaceFileContent(first, csv), 0);
  session.WorkbookFileName = first;
  session.OpenWorkbook();
  SetRule(rcSheet, "Lieferung_Mai");
  SetRule(rcFromRow, "2");
  SetRule(rcToRow, "3");
  SetRule(rcDescription1, "B");
  ASSERT_TRUE(session.SaveOrder());

  const std::string next = workbooks_ / "Lieferung_Juni.csv";
  ASSERT_EQ(ReplaceFileContent(next, "Pos;Bezeichnung\r\n1;Scheibe\r\n"), 0);
  session.WorkbookFileName = next;
  session.OpenWorkbook();
  session.LoadRulesForLayout();
  EXPECT_EQ(RulesFromGrid(importView.Rules).at(0)[rcSheet], "Lieferung_Juni");
  TTransferReport report;
  const TDXFDataStack lines = session.CheckRules(report);
  ASSERT_EQ(lines.Count(), 1u);
  EXPECT_EQ(lines[0].Bezeichnung1, "Scheibe");
}

// Values the host cannot read as numbers are asked about once before
// anything is written; "no" writes nothing. With readable numbers what is
// certain is converted, and only what stays unreadable is asked about.
TEST_F(ImportSessionTest, LinesWithNonNumbersAreAskedAboutOnce) {
  PrepareTransfer();
  const std::string csv = workbooks_ / "Preise.csv";
  ASSERT_EQ(ReplaceFileContent(csv, "Bezeichnung;Menge;Preis\r\nSchraube;ca. 5;12.50\r\nMutter;2 Stk;1,234.50\r\n"
                                    "Scheibe;3;7.25\r\n"),
            0);
  session.WorkbookFileName = csv;
  session.OpenWorkbook();
  SetRule(rcSheet, "Preise");
  SetRule(rcFromRow, "2");
  SetRule(rcToRow, "4");
  SetRule(rcDescription1, "A");
  SetRule(rcStock, "B");
  SetRule(rcPrice, "C");
  // The field of every line the map holds.
  const auto written = [this](const char* field) {
    std::vector<std::string> cells;
    TMemTable map = section.Read();
    if (!map.Locate("Ident", "DATA")) return cells;
    TMemoryStream data(map.FieldByName("ValueA").AsString());
    for (const TOrderLine& line : ReadOrderLines(data)) cells.push_back(line.Cells[orderLines.IndexOfField(field)]);
    return cells;
  };

  importView.Answer = false;
  EXPECT_FALSE(session.SaveOrder());
  EXPECT_EQ(importView.Questions,
            std::vector<std::string>{Ansi("3 Positionen haben Werte, die keine Zahlen sind. Trotzdem übernehmen?")});
  EXPECT_TRUE(written("Stueck").empty());
  EXPECT_FALSE(FileExistsSafe(StoreFileName(order.ConnectPath)));

  session.SetReadableNumbers(true);
  importView.Questions.clear();
  EXPECT_FALSE(session.SaveOrder());
  EXPECT_EQ(importView.Questions,
            std::vector<std::string>{Ansi("1 Position hat Werte, die keine Zahlen sind. Trotzdem übernehmen?")});

  importView.Answer = true;
  ASSERT_TRUE(session.SaveOrder());
  EXPECT_EQ(written("Stueck"), (std::vector<std::string>{"ca. 5", "2", "3"}));
  EXPECT_EQ(written("Einzelbetrag"), (std::vector<std::string>{"12,50", "1234,50", "7,25"}));
}

// The ID of each line "Prüfen" gives.
std::vector<std::string> CheckedIds(TImportSession& session) {
  TTransferReport report;
  const TDXFDataStack lines = session.CheckRules(report);
  std::vector<std::string> ids;
  for (size_t line = 0; line < lines.Count(); ++line) ids.push_back(lines[line].ID_Artikel);
  return ids;
}

// A line whose article was not found, paired with an article, is found by
// the pairing from then on, in "Prüfen" and in "Übernehmen". Rules made in
// the grid have no store entry yet: the session holds the pairing until
// "Übernehmen" stores the rules in a new entry, and the pairing under it;
// the workbook opened again finds it through the entry its rules come from.
// Unpaired, it is not found again.
TEST_F(ImportSessionTest, APairedArticleIsFoundTheNextTime) {
  PrepareTransfer();
  auto articles = std::make_unique<TArticlesInMemory>();
  articles->ById["4712"] = TArticle{"4712", 3.5};
  session.SetArticles(std::move(articles));
  ASSERT_TRUE(session.PairArticle("False", "4712"));
  const std::string pairingFile = StoreFolder(order.ConnectPath) + "Zuordnung.txt";
  EXPECT_FALSE(FileExistsSafe(pairingFile));

  TTransferReport report;
  TDXFDataStack lines = session.CheckRules(report);
  ASSERT_EQ(lines.Count(), 3u);
  EXPECT_EQ(lines[1].ID_Artikel, "4712");
  EXPECT_EQ(lines[1].Einzelbetrag, "3,5");
  std::vector<std::string> found;
  for (const TReportEntry& entry : report.Entries)
    if (entry.Reason == TReportReason::Transferred) found.push_back(ArticleText(entry.Article));
  EXPECT_EQ(found, (std::vector<std::string>{"Artikel nicht gefunden", Ansi("Artikel gefunden über Zuordnung"),
                                             "Artikel nicht gefunden"}));
  ASSERT_TRUE(session.SaveOrder());
  EXPECT_EQ(orderLines.Cell(orderLines.IndexOfField("ID_Artikel"), 2), "4712");
  const std::string layoutKey = session.Workbook().LayoutKey();
  EXPECT_EQ(session.WorkbookRules().EntryKey, layoutKey);
  EXPECT_EQ(TPairingStore(pairingFile).PairingsOfEntry(layoutKey), (TPairings{{"False", "4712"}}));

  session.OpenWorkbook();
  session.LoadRulesForLayout();
  ASSERT_EQ(session.WorkbookRules().EntryKey, layoutKey);
  EXPECT_EQ(CheckedIds(session), (std::vector<std::string>{"", "4712", ""}));
  ASSERT_TRUE(session.UnpairArticle("False"));
  EXPECT_FALSE(session.UnpairArticle("False"));
  EXPECT_EQ(CheckedIds(session), (std::vector<std::string>{"", "", ""}));
}

// Two suppliers' workbooks with the same sheet name "Tabelle1" keep their
// rules in two store entries, and their pairings with them: a number that
// Müller's pairing gives one article is not found through it in Schmidt's
// workbook, whose own pairing in turn stays his.
TEST_F(ImportSessionTest, PairingsBelongToTheSuppliersOwnEntry) {
  auto articles = std::make_unique<TArticlesInMemory>();
  for (const char* id : {"7001", "7002", "7009"}) articles->ById[id] = TArticle{id, 1.0};
  session.SetArticles(std::move(articles));
  Receive();
  const std::string fixtures = PROPOSAL_FIXTURES;
  const std::string mueller = fixtures + "/tabelle1_mueller.xlsx", schmidt = fixtures + "/tabelle1_schmidt.xls";
  const auto open = [this](const std::string& workbook) {
    session.WorkbookFileName = workbook;
    session.OpenWorkbookWithRules();
  };

  open(mueller);
  ASSERT_EQ(session.WorkbookRules().Source, TRulesSource::Proposed);
  ASSERT_TRUE(session.PairArticle("MU-4711", "7001"));
  ASSERT_TRUE(session.PairArticle("WZ-1180", "7009"));
  EXPECT_EQ(CheckedIds(session), (std::vector<std::string>{"7001", "", "", "", ""}));
  ASSERT_TRUE(session.SaveOrder());

  open(schmidt);
  ASSERT_EQ(session.WorkbookRules().Source, TRulesSource::Proposed);
  EXPECT_EQ(CheckedIds(session), (std::vector<std::string>(6)));
  ASSERT_TRUE(session.PairArticle("WZ-2201", "7002"));
  EXPECT_EQ(CheckedIds(session), (std::vector<std::string>{"", "7002", "", "", "", ""}));
  ASSERT_TRUE(session.SaveOrder());

  const std::string layoutKey = session.Workbook().LayoutKey();
  for (int pass = 0; pass < 2; ++pass) {
    SCOPED_TRACE(pass);
    open(mueller);
    EXPECT_EQ(session.WorkbookRules().EntryKey, layoutKey);
    EXPECT_EQ(CheckedIds(session), (std::vector<std::string>{"7001", "", "", "", ""}));
    open(schmidt);
    EXPECT_EQ(session.WorkbookRules().EntryKey, layoutKey + "-2");
    EXPECT_EQ(CheckedIds(session), (std::vector<std::string>{"", "7002", "", "", "", ""}));
  }
  TPairingStore pairings(StoreFolder(order.ConnectPath) + "Zuordnung.txt");
  EXPECT_EQ(pairings.PairingsOfEntry(layoutKey), (TPairings{{"MU-4711", "7001"}, {"WZ-1180", "7009"}}));
  EXPECT_EQ(pairings.PairingsOfEntry(layoutKey + "-2"), (TPairings{{"WZ-2201", "7002"}}));
}

// A writer holding the article database locked past the busy timeout is no
// missing article: "Übernehmen" stops with the error instead of writing
// lines whose articles went missing, the map stays as it was, and once the
// writer is done the same "Übernehmen" works. What is lost: nothing.
TEST_F(ImportSessionTest, ALockedArticleDatabaseStopsTheTransferUntilItIsFree) {
  const std::string database = TArticleTable::FileName(order.ConnectPath);
  sp::testing::ExecuteSql(database,
                          "CREATE TABLE artikelmain (ID INTEGER, ARTN TEXT, BZK TEXT, VKEU REAL);"
                          "INSERT INTO artikelmain VALUES (4711, 'X-1', '-17', 2.5);");
  order.Note = "Notiz";
  Receive();
  ASSERT_TRUE(session.ArticlesConnected());
  session.WorkbookFileName = CopiedWorkbook("Liste.xls");
  session.OpenWorkbook();
  SetRule(rcSheet, Ansi("Übersicht"));
  SetRule(rcFromRow, "3");
  SetRule(rcToRow, "7");
  SetRule(rcDescription1, "B");

  sqlite3* writer = nullptr;
  ASSERT_EQ(sqlite3_open(database.c_str(), &writer), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(writer, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
  EXPECT_FALSE(session.SaveOrder());
  ASSERT_EQ(view.Failures.size(), 1u);
  EXPECT_EQ(view.Failures[0].first,
            DescribeFailure(Exception(""), TFailureAction::ReadArticles, database).Sentence);
  EXPECT_TRUE(view.Failures[0].second.starts_with("Article table " + database + " cannot be read: "))
      << view.Failures[0].second;
  TMemTable untouched = section.Read();
  EXPECT_EQ(MapValue(untouched, "ACTION", "ValueB"), "(absent)");
  ASSERT_EQ(sqlite3_exec(writer, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(writer);

  ASSERT_TRUE(session.SaveOrder());
  ExpectTransferred();
  ASSERT_EQ(orderLines.Cell(orderLines.IndexOfField("ID_Artikel"), 1), "4711");
}

// "Prüfen" gives the lines "Übernehmen" writes and says what each row gave,
// and writes nothing anywhere; "Übernehmen" afterwards is as without it.
TEST_F(ImportSessionTest, CheckingGivesTheLinesAndWritesNothing) {
  const std::string workbook = PrepareTransfer();
  orderLines.SetCell(orderLines.IndexOfField("Bezeichnung1"), 1, "alt");
  const std::vector<std::string> linesBefore = GridCells(orderLines);
  const std::vector<std::string> rulesBefore = GridCells(importView.Rules);
  const size_t sentBefore = channel.Sent.size();

  TTransferReport report;
  const TDXFDataStack lines = session.CheckRules(report);
  ASSERT_EQ(lines.Count(), 3u);
  EXPECT_EQ(lines[0].Marker, "*");
  EXPECT_EQ(lines[0].ID_Artikel, "4711");
  EXPECT_EQ(lines[0].Bezeichnung1, "-17");
  EXPECT_EQ(lines[2].Pos, "Nr. 3");
  EXPECT_EQ(report.Summary(), "Zeilen: 3, Artikel gefunden: 1, nicht gefunden: 2, Quellzeilen ignoriert: 2");
  ASSERT_EQ(report.Entries.size(), 5u);
  EXPECT_EQ(ReasonText(report.Entries[3]), "ignoriert: keine Bezeichnung1");

  EXPECT_EQ(GridCells(orderLines), linesBefore);
  EXPECT_EQ(GridCells(importView.Rules), rulesBefore);
  EXPECT_EQ(channel.Sent.size(), sentBefore);
  EXPECT_TRUE(view.Messages.empty());
  TMemTable map = section.Read();
  EXPECT_EQ(MapValue(map, "ACTION", "ValueB"), "(absent)");
  EXPECT_EQ(MapValue(map, "INTERN", "ValueA"), "Notiz");
  EXPECT_FALSE(FileExistsSafe(StoreFileName(order.ConnectPath)));

  ASSERT_TRUE(session.SaveOrder());
  ExpectTransferred();
}

// A file-size limit stands in for a full disk, which is POSIX's; the Windows
// build leaves this case out.
#ifndef _WIN32
// The rules store is a convenience: when it cannot be written, or holds
// garbage, "Übernehmen" still writes the map, and the store holds either what
// it held before or the new rules beside a kept copy of the garbage. What is
// lost: nothing.
TEST_F(ImportSessionTest, ATransferGoesOnWhateverBecameOfTheRulesStore) {
  const std::string storeFile = StoreFileName(order.ConnectPath);
  const std::string storeFolder = ExtractFilePath(storeFile);
  ASSERT_TRUE(TRulesStore(storeFile).SaveRulesForLayout("OTHER", "Regeln eines anderen Layouts"));
  const std::string before = Content(storeFile);
  PrepareTransfer();
  const std::string key = session.Workbook().LayoutKey();

  enum class TFault { Garbage, FileSizeLimit, FolderIsAFile };
  struct TCase {
    const char* what;
    TFault fault;
  };
  for (const TCase& c : {TCase{"replaced by garbage", TFault::Garbage},
                         TCase{"a file-size limit below the new store (a full disk)", TFault::FileSizeLimit},
                         TCase{"the store folder replaced by a file", TFault::FolderIsAFile}}) {
    SCOPED_TRACE(c.what);
    RemoveTree(ExcludeBackslash(storeFolder));
    ASSERT_TRUE(TRulesStore(StoreFileName(order.ConnectPath)).SaveRulesForLayout("OTHER", "Regeln eines anderen Layouts"));
    static constexpr char kGarbage[] = "\"@@FILE VERSION@@\"\r\nkein Regelspeicher\0\xFF";
    const std::string garbage(kGarbage, sizeof kGarbage - 1);
    rlimit oldLimit{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &oldLimit), 0);
    switch (c.fault) {
      case TFault::Garbage: ASSERT_EQ(ReplaceFileContent(storeFile, garbage), 0); break;
      case TFault::FileSizeLimit: {
        // Writing past the limit then fails with EFBIG instead of a signal.
        ::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = oldLimit;
        limit.rlim_cur = before.size() + 16;
        ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limit), 0);
        break;
      }
      case TFault::FolderIsAFile:
        RemoveTree(ExcludeBackslash(storeFolder));
        ASSERT_EQ(ReplaceFileContent(ExcludeBackslash(storeFolder), before), 0);
        break;
    }

    const bool saved = session.SaveOrder();
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &oldLimit), 0);
    ::signal(SIGXFSZ, SIG_DFL);
    EXPECT_TRUE(saved);
    ExpectTransferred();

    switch (c.fault) {
      case TFault::Garbage: {
        TRulesStore store(storeFile);
        EXPECT_TRUE(store.LoadRulesForLayout(key).has_value());
        EXPECT_EQ(store.Table().RecordCount(), 1);  // the garbage held no entry
        std::vector<std::string> names = Names(storeFolder);
        ASSERT_EQ(names.size(), 3u);
        EXPECT_EQ(names[0], "Excel.txt");
        EXPECT_EQ(names[1], "Excel.txt.lock");
        EXPECT_EQ(Content(storeFolder + names[2]), garbage);
        break;
      }
      case TFault::FileSizeLimit:
        EXPECT_EQ(Content(storeFile), before);
        // No temporary file left; the lock file stays.
        EXPECT_EQ(Names(storeFolder), (std::vector<std::string>{"Excel.txt", "Excel.txt.lock"}));
        break;
      case TFault::FolderIsAFile:
        EXPECT_EQ(Content(ExcludeBackslash(storeFolder)), before);
        RemoveFile(ExcludeBackslash(storeFolder));
        break;
    }
  }
}
#endif  // _WIN32

}  // namespace
}  // namespace sp
