// The import form driven offscreen: its layout, opening a workbook through
// the dialog, marking a range, the rule grid's links and keys, the rules
// proposed from the column headers, and "Übernehmen" (F3) on an order in a
// real section.
#include "import/ui/importwindow.h"
#include "import/ui/articlepicker.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QStyle>
#include <QTest>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>

#include "frame/orderlines.h"
#include "hostlink/clientconnect.h"
#include "hostlink/hostconnection.h"
#include "import/importworkbook.h"
#include "import/layoutrules.h"
#include "import/pairingstore.h"
#include "import/rulegrid.h"
#include "import/ruleproposal.h"
#include "import/rulesstore.h"
#include "import/transfer.h"
#include "platform/clock.h"
#include "platform/dispatcher.h"
#include "platform/filesys.h"
#include "support/files.h"
#include "support/settings.h"
#include "support/text1252.h"
#include "support/ui/celleditor.h"
#include "support/ui/messagebox.h"
#include "support/ui/qtdispatcher.h"
#include "support/ui/qtext.h"
#include "testing/celltooltip.h"
#include "testing/child.h"
#include "testing/guiapp.h"
#include "testing/paintcounter.h"
#include "testing/gridcells.h"
#include "testing/hostsection.h"
#include "testing/importorder.h"
#include "testing/scratchfolder.h"

namespace sp {
namespace {

using sp::testing::CellToolTip;
using sp::testing::Child;
using sp::testing::GridCells;
using sp::testing::MapValue;
using sp::testing::OrderReady;
using sp::testing::TArticlesInMemory;
using sp::testing::THostSection;
using sp::testing::TImportOrder;

constexpr int32_t kHostWindow = 5;
constexpr const char* kFormattedKey = "_DAZIRAZAORTDLL.Formatted";
constexpr const char* kReadableNumbersKey = "_DAZIRAZAORTDLL.ReadableNumbers";

// Three sheets "Übersicht" (40 x 256), "Preisänderung" (3 x 2), "Leer".
std::string FixtureWorkbook() { return std::string(WORKBOOK_FIXTURES) + "/sheetjs_biff8.xls"; }
// One sheet "Angebot": a letterhead, the header row 5 (Pos., Menge, Einheit,
// Art.-Nr., Bezeichnung, ...), ten articles, an empty row and a sum row.
std::string OfferWorkbook() { return std::string(SAMPLES) + "/Angebot_Weber.xls"; }

QString Q(const char* utf8) { return QString::fromUtf8(utf8); }

// The components of the tab "Ergebnis".
struct TResultParts {
  explicit TResultParts(const QWidget& page)
      : Summary(Child<QLabel>(page, "ResultSummary")),
        PairLine(Child<QPushButton>(page, "PairLine")),
        UnpairLine(Child<QPushButton>(page, "UnpairLine")),
        SaveReport(Child<QPushButton>(page, "SaveReport")),
        Lines(Child<QTableView>(page, "ResultLines")),
        Report(Child<QTableView>(page, "ResultReport")) {}
  QLabel* Summary;
  QPushButton* PairLine;
  QPushButton* UnpairLine;
  QPushButton* SaveReport;
  QTableView* Lines;
  QTableView* Report;
};

// No relay can be reached: a private, empty pipe folder and no relay program.
class ImportFormTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string folder = runtime_.Path();
    folder.pop_back();
    ::setenv("XDG_RUNTIME_DIR", folder.c_str(), 1);
    ::setenv("ORV_COMMON_DOCUMENTS", documents_.Path().c_str(), 1);
    TPipeClientConnect::SetRelayProgram(runtime_ / "no-relay");
    InstallDispatcher(&dispatcher_);
    // The option lives beside the test program; each test starts without it.
    WriteUserModeInteger(kFormattedKey, 0, ProgramFolder());
    WriteUserModeInteger(kReadableNumbersKey, 0, ProgramFolder());
    form = std::make_unique<TFFunction1>(TModuleArguments{kHostWindow, 2, "/opt/module", -1});
    form->ImportSession().SetArticles(std::make_unique<TArticlesInMemory>());
    form->show();
  }
  void TearDown() override {
    form.reset();
    ReleaseHostConnection();
    InstallDispatcher(nullptr);
    TPipeClientConnect::SetRelayProgram({});
    ::unsetenv("ORV_COMMON_DOCUMENTS");
  }

  // The order goes into the section and the host announces it.
  void Receive(const TImportOrder& order) {
    order.PutInto(section);
    form->Session().HandleHostCommand(OrderReady(section, kHostWindow));
  }
  // A step that chooses the file in the "Öffnen" dialog.
  static std::function<void(QWidget*)> ChooseFile(const std::string& fileName) {
    return [fileName](QWidget* modal) {
      auto* dialog = qobject_cast<QFileDialog*>(modal);
      ASSERT_NE(dialog, nullptr);
      // Typed, as a user would, so that a name the filter hides is taken too.
      auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
      ASSERT_NE(name, nullptr);
      name->setText(QString::fromStdString(fileName));
      QMetaObject::invokeMethod(dialog, "accept");
    };
  }
  // "Öffnen", and the file chosen in the dialog; with `discardRules` the
  // question about changed rules that follows is answered with yes.
  void OpenThroughDialog(const std::string& fileName, bool discardRules = false) {
    if (discardRules) HandleModals({ChooseFile(fileName), Answer(true, nullptr)});
    else HandleModals({ChooseFile(fileName)});
    QTest::mouseClick(Widget<QPushButton>("fopen"), Qt::LeftButton);
  }
  // A net order whose database folder is the scratch folder.
  TImportOrder Order() const {
    TImportOrder order;
    order.ConnectPath = ExcludeBackslash(database_.Path());
    return order;
  }
  // The field (by default "Bezeichnung1") of each line the transfer wrote
  // into the section.
  std::vector<std::string> WrittenDescriptions(TMemTable& map, const char* field = "Bezeichnung1") const {
    if (!map.Locate("Ident", "DATA")) return {};
    TMemoryStream data(map.FieldByName("ValueA").AsString());
    const int column = form->Session().OrderLines().IndexOfField(field);
    std::vector<std::string> texts;
    for (const TOrderLine& line : ReadOrderLines(data)) texts.push_back(line.Cells[column]);
    return texts;
  }
  // Each step handles the next modal window that shows, in turn.
  static void HandleModals(std::vector<std::function<void(QWidget*)>> steps) {
    if (steps.empty()) return;
    std::function<void(QWidget*)> first = std::move(steps.front());
    steps.erase(steps.begin());
    WhenModalShown([first, rest = std::move(steps)](QWidget* modal) mutable {
      HandleModals(std::move(rest));
      first(modal);
    });
  }
  // A step that answers a question box (yes or no) and keeps its text.
  static std::function<void(QWidget*)> Answer(bool yes, std::string* asked) {
    return [yes, asked](QWidget* modal) {
      auto* box = qobject_cast<TFSB_BOX*>(modal);
      ASSERT_NE(box, nullptr);
      if (asked) *asked = Child<TSBHTM>(*box, "TextLabel")->HTMLText();
      QTest::mouseClick(Child<QPushButton>(*box, yes ? "FB_IOK" : "FB_ICANCEL"), Qt::LeftButton);
    };
  }
  // The next question box is answered; its text goes to `asked`.
  void AnswerNextQuestion(bool yes, std::string* asked = nullptr) { HandleModals({Answer(yes, asked)}); }
  // The fixture workbook opened, with "Äpfel" the one article the table knows.
  void OpenWithApplesKnown() {
    auto articles = std::make_unique<TArticlesInMemory>();
    articles->ByShortText[Ansi("Äpfel")] = TArticle{"4711", 2.5};
    form->ImportSession().SetArticles(std::move(articles));
    OpenThroughDialog(FixtureWorkbook());
  }
  // The form's components, found by their object names.
  template <typename T = QWidget>
  T* Widget(const char* name) const {
    return Child<T>(*form, name);
  }
  TDataGrid* RuleGridWidget() const { return Widget<TDataGrid>("DG"); }
  QTabWidget* StepTabs() const { return Widget<QTabWidget>("PageControl2"); }
  QTabWidget* SheetTabs() const { return Widget<QTabWidget>("PageControl1"); }
  TResultPage* ResultPage() const { return Widget<TResultPage>("TabSheet3"); }
  TResultParts Result() const { return TResultParts(*ResultPage()); }
  TDataGridData& Rules() { return form->RuleGrid(); }
  const std::string& Rule(const char* field, int row) { return Rules().Cell(Rules().IndexOfField(field), row); }
  void SetRule(const char* field, int row, const std::string& text) {
    Rules().SetCell(Rules().IndexOfField(field), row, text);
  }
  // A key in DG's cell (field, row).
  void KeyInRule(const char* field, int row, Qt::Key key) {
    Rules().SetCurrent(Rules().IndexOfField(field), row);
    RuleGridWidget()->setFocus();
    QTest::keyClick(RuleGridWidget(), key);
  }

  TScratchFolder runtime_, documents_, database_;
  TQtDispatcher dispatcher_;
  THostSection section;
  std::unique_ptr<TFFunction1> form;
};

TEST_F(ImportFormTest, LayoutAsDesigned) {
  EXPECT_EQ(Widget<QPushButton>("fopen")->text(), Q("Öffnen"));
  EXPECT_EQ(Widget<TSBHTM>("HTMLabel1")->HTMLText(),
            "Diese Funktion importiert Auftrags-Daten<BR>aus Excel-Dateien.     ");
  ASSERT_EQ(StepTabs()->count(), 2);  // "Ergebnis" joins on the first check
  EXPECT_EQ(StepTabs()->tabText(0), Q("Inhalt XLS-Datei"));
  EXPECT_EQ(StepTabs()->tabText(1), Q("Datenübernahme"));
  EXPECT_EQ(StepTabs()->currentIndex(), 0);  // the first step is marking
  ASSERT_EQ(SheetTabs()->count(), 1);
  EXPECT_EQ(SheetTabs()->tabText(0), Q("Noch leer"));
  auto* empty = SheetTabs()->widget(0)->findChild<TSBHTM*>();
  ASSERT_NE(empty, nullptr);
  EXPECT_EQ(empty->HTMLText().rfind(Ansi("Öffnen Sie eine Excel-Datei.<br>Gehen Sie dann"), 0), 0u);
  EXPECT_EQ(Widget<QPushButton>("fca_abort")->text(), Q("&Abbrechen"));
  EXPECT_EQ(Widget<QPushButton>("fca")->text(), Q("&Übernehmen"));
  EXPECT_EQ(Widget<QPushButton>("fcheck")->text(), Q("&Prüfen"));
  EXPECT_EQ(Widget("PanelTop")->height(), 41);
  EXPECT_EQ(Widget("PanelBottom")->height(), 34);
  EXPECT_TRUE(Widget<QSizeGrip>("SizeGrip")->isVisible());
  EXPECT_EQ(Rules().ColCount(), 17);
  EXPECT_EQ(Rules().RowCount(), 2);
  EXPECT_NE(Widget<TSBHTM>("HTMLabel3")->HTMLText().find("<A href=\"PASTE\">Zell-Bereich einf\xFCgen</A>"),
            std::string::npos);
  EXPECT_TRUE(form->Session().OrderLines().UseSecondLine);
  EXPECT_EQ(Widget<QFileDialog>("Dialog")->nameFilters(),
            (QStringList{QStringLiteral("Tabellen (*.xls *.xlsx *.xlsm *.ods *.csv)"),
                         QStringLiteral("Excel (*.XLS)")}));
}

// The rule grid's visible columns fill its width at the first showing and
// after every resize, in the proportions of their designed widths.
TEST_F(ImportFormTest, RuleColumnsFillTheGrid) {
  StepTabs()->setCurrentWidget(Widget("TabSheet2"));
  for (const QSize size : {QSize(789, 355), QSize(1100, 420), QSize(600, 320)}) {
    form->resize(size);
    QApplication::processEvents();
    const TDataGrid& grid = *RuleGridWidget();
    int used = 0;
    for (int c = 0; c < Rules().ColCount(); ++c)
      if (!grid.isColumnHidden(c)) used += grid.columnWidth(c);
    const int scrollBar =
        grid.verticalScrollBar()->isVisible() ? 0 : grid.style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    EXPECT_EQ(used, grid.viewport()->width() - scrollBar) << size.width();
    EXPECT_GT(grid.columnWidth(Rules().IndexOfField("colbz2")), 2 * grid.columnWidth(Rules().IndexOfField("coleb")))
        << size.width();
  }
}

TEST_F(ImportFormTest, OpenMarkPasteEditAndDelete) {
  Receive(Order());
  // Nothing marked yet.
  std::string shown;
  WhenModalShown([&shown](QWidget* modal) {
    shown = FromQString(Child<TSBHTM>(*modal, "TextLabel")->text());
    modal->close();
  });
  form->HTMLabel3AnchorClick("PASTE");
  EXPECT_NE(shown.find("Maus einen Zellbereich"), std::string::npos);
  EXPECT_EQ(Rule("sheet", 1), "");

  OpenThroughDialog(FixtureWorkbook());
  ASSERT_EQ(SheetTabs()->count(), 3);
  EXPECT_EQ(SheetTabs()->tabText(0), Q("Übersicht"));
  EXPECT_EQ(SheetTabs()->tabText(1), Q("Preisänderung"));
  EXPECT_EQ(SheetTabs()->tabText(2), Q("Leer"));
  EXPECT_EQ(FromQString(form->windowTitle()), FixtureWorkbook());
  const TColumn* sheet = Rules().Columns().Find(Rules().IndexOfField("sheet"));
  EXPECT_EQ(sheet->PickList, (std::vector<std::string>{Ansi("Übersicht"), Ansi("Preisänderung"), "Leer"}));

  TSheetGrid* grid = form->SheetGrid(0);
  ASSERT_NE(grid, nullptr);
  EXPECT_EQ(grid->model()->rowCount(), 40);
  EXPECT_EQ(grid->model()->columnCount(), 256);
  EXPECT_EQ(grid->model()->headerData(27, Qt::Horizontal).toString(), QStringLiteral("AB"));
  EXPECT_EQ(grid->model()->headerData(39, Qt::Vertical).toInt(), 40);
  EXPECT_EQ(grid->model()->index(2, 1).data().toString(), QStringLiteral("-17"));
  EXPECT_EQ(form->SheetGrid(2)->model()->rowCount(), 0);
  EXPECT_EQ(Child<QAbstractButton>(*grid, "CornerButton")->cursor().shape(), Qt::PointingHandCursor);

  // Mark B3:D7 with the mouse.
  StepTabs()->setCurrentWidget(Widget("TabSheet1"));
  QTest::mousePress(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->model()->index(2, 1)).center());
  QTest::mouseMove(grid->viewport(), grid->visualRect(grid->model()->index(6, 3)).center());
  grid->selectionModel()->select(QItemSelection(grid->model()->index(2, 1), grid->model()->index(6, 3)),
                                 QItemSelectionModel::ClearAndSelect);
  QTest::mouseRelease(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->model()->index(6, 3)).center());
  EXPECT_EQ(form->Marked.Sheet, Ansi("Übersicht"));
  EXPECT_EQ(form->Marked.FirstRow, "3");
  EXPECT_EQ(form->Marked.LastRow, "7");
  EXPECT_EQ(form->Marked.ColumnsNote, "<br>Folgende Spalten wurden zuletzt markiert:<br><b><A href=\"B\">B</A>  "
                                      "<A href=\"C\">C</A>  <A href=\"D\">D</A>  ");

  StepTabs()->setCurrentWidget(Widget("TabSheet2"));
  form->HTMLabel3AnchorClick("PASTE");
  form->HTMLabel3AnchorClick("PASTE");
  ASSERT_EQ(Rules().RowCount(), 3);
  EXPECT_EQ(Rule("sheet", 2), Ansi("Übersicht"));
  EXPECT_EQ(Rule("za", 2), "3");
  EXPECT_EQ(Rule("ze", 2), "7");
  EXPECT_NE(Rule("intern", 1).find("<A href=\"D\">D</A>"), std::string::npos);
  EXPECT_EQ(Rule("intern", 2), "");

  // A typed 7 opens the rule editor box with the 7 typed into it.
  QString typed;
  QString help;
  WhenModalShown([&typed, &help](QWidget* modal) {
    auto* editor = qobject_cast<TEditor*>(modal);
    ASSERT_NE(editor, nullptr);
    QApplication::processEvents();
    typed = Child<QLineEdit>(*editor, "RE")->text();
    help = Child<TSBHTM>(*editor, "Help")->text();
    Child<QLineEdit>(*editor, "RE")->setText(QStringLiteral("12"));
    Child<QPushButton>(*editor, "FOK")->click();
  });
  KeyInRule("za", 1, Qt::Key_7);
  EXPECT_EQ(typed, QStringLiteral("7"));
  EXPECT_TRUE(help.contains(QStringLiteral("End-Zeile")));
  EXPECT_EQ(Rule("za", 1), "12");

  // Cancelling leaves the cell as it was.
  WhenModalShown([](QWidget* modal) { Child<QPushButton>(*modal, "FCANCEL")->click(); });
  KeyInRule("colbz1", 1, Qt::Key_B);
  EXPECT_EQ(Rule("colbz1", 1), "");

  // Delete empties the cell without a box.
  KeyInRule("ze", 1, Qt::Key_Delete);
  EXPECT_EQ(Rule("ze", 1), "");
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);

  // The in-place editor of a rule column is read-only, the sheet's is not.
  Rules().SetCurrent(Rules().IndexOfField("colbz1"), 1);
  RuleGridWidget()->OpenEditor();
  ASSERT_NE(RuleGridWidget()->ActiveEditor(), nullptr);
  EXPECT_TRUE(RuleGridWidget()->ActiveEditor()->ReadOnly());
  RuleGridWidget()->CloseEditor(false);
  Rules().SetCurrent(Rules().IndexOfField("sheet"), 1);
  RuleGridWidget()->OpenEditor();
  ASSERT_NE(RuleGridWidget()->ActiveEditor(), nullptr);
  EXPECT_FALSE(RuleGridWidget()->ActiveEditor()->ReadOnly());
  // Its list is as wide as the longest sheet name.
  auto* sheets = qobject_cast<QComboBox*>(RuleGridWidget()->ActiveEditor()->Widget());
  ASSERT_NE(sheets, nullptr);
  EXPECT_GT(sheets->view()->minimumWidth(), QFontMetrics(sheets->view()->font()).horizontalAdvance(Q("Preisänderung")));
  RuleGridWidget()->CloseEditor(false);

  // DEL twice: one row goes, the only one left is emptied once confirmed.
  form->HTMLabel3AnchorClick("DEL");
  std::string asked;
  AnswerNextQuestion(false, &asked);
  form->HTMLabel3AnchorClick("DEL");
  EXPECT_EQ(asked, Ansi("Die einzige Regel löschen?"));
  EXPECT_EQ(Rule("sheet", 1), Ansi("Übersicht"));
  AnswerNextQuestion(true);
  form->HTMLabel3AnchorClick("DEL");
  EXPECT_EQ(Rules().RowCount(), 2);
  EXPECT_EQ(Rule("sheet", 1), "");
  EXPECT_EQ(Rule("za", 1), "");
}

TEST_F(ImportFormTest, CornerMarksTheWholeSheet) {
  Receive(Order());
  OpenThroughDialog(FixtureWorkbook());
  StepTabs()->setCurrentWidget(Widget("TabSheet1"));
  SheetTabs()->setCurrentIndex(1);
  TSheetGrid* grid = form->SheetGrid(1);
  QTest::mouseClick(Child<QAbstractButton>(*grid, "CornerButton"), Qt::LeftButton);
  EXPECT_EQ(form->Marked.Sheet, Ansi("Preisänderung"));
  EXPECT_EQ(form->Marked.FirstRow, "1");
  EXPECT_EQ(form->Marked.LastRow, "3");
  EXPECT_NE(form->Marked.ColumnsNote.find("<A href=\"B\">B</A>  "), std::string::npos);
}

TEST_F(ImportFormTest, OtherExtensionChangesOnlyTheCaption) {
  const std::string other = database_ / "Liste.xlsb";
  std::filesystem::copy_file(std::string(WORKBOOK_FIXTURES) + "/sheetjs_content.xlsx", other);
  OpenThroughDialog(other);
  EXPECT_EQ(form->windowTitle().toStdString(), other);
  EXPECT_EQ(SheetTabs()->count(), 1);
  EXPECT_EQ(SheetTabs()->tabText(0), Q("Noch leer"));
  EXPECT_EQ(form->ImportSession().WorkbookFileName, other);
}

// An .xlsx, whatever case its extension has, opens as its .xls does.
TEST_F(ImportFormTest, AnXlsxOpensLikeAnXls) {
  Receive(Order());
  const std::string xlsx = database_ / "Liste.XLSX";
  std::filesystem::copy_file(std::string(WORKBOOK_FIXTURES) + "/sheetjs_content.xlsx", xlsx);
  OpenThroughDialog(xlsx);
  ASSERT_EQ(SheetTabs()->count(), 3);
  EXPECT_EQ(SheetTabs()->tabText(0), Q("Übersicht"));
  EXPECT_EQ(SheetTabs()->tabText(2), Q("Leer"));
  TSheetGrid* grid = form->SheetGrid(0);
  ASSERT_NE(grid, nullptr);
  EXPECT_EQ(grid->model()->rowCount(), 40);
  EXPECT_EQ(grid->model()->columnCount(), 256);
}

// "Zahlen wie formatiert": off at first; on, the preview shows 471 as its
// format "00000" does, the setting is kept, and the transfer takes 00471.
TEST_F(ImportFormTest, FormattedNumbersInPreviewAndTransfer) {
  Receive(Order());
  OpenThroughDialog(std::string(WORKBOOK_FIXTURES) + "/lo97_formatted.xls");
  QCheckBox* formatted = Widget<QCheckBox>("cbFormatted");
  EXPECT_EQ(formatted->text(), Q("Zahlen wie formatiert"));
  EXPECT_EQ(formatted->parentWidget(), Widget("TabSheet2"));
  ASSERT_FALSE(formatted->isChecked());
  ASSERT_NE(form->SheetGrid(0), nullptr);
  EXPECT_EQ(form->SheetGrid(0)->model()->index(0, 0).data().toString(), QStringLiteral("471"));
  EXPECT_EQ(form->SheetGrid(0)->model()->index(1, 0).data().toString(), QStringLiteral("1234,5"));

  StepTabs()->setCurrentWidget(Widget("TabSheet2"));
  ASSERT_TRUE(formatted->isVisible());
  // On its box: the check box stretches across the tab, its middle is empty.
  QTest::mouseClick(formatted, Qt::LeftButton, {}, QPoint(6, formatted->height() / 2));
  ASSERT_TRUE(formatted->isChecked());
  EXPECT_EQ(ReadUserModeInteger(kFormattedKey, 0, ProgramFolder()), 1);
  ASSERT_EQ(SheetTabs()->count(), 1);
  ASSERT_NE(form->SheetGrid(0), nullptr);
  EXPECT_EQ(form->SheetGrid(0)->model()->index(0, 0).data().toString(), QStringLiteral("00471"));
  EXPECT_EQ(form->SheetGrid(0)->model()->index(1, 0).data().toString(), QStringLiteral("1.234,50"));

  SetRule("sheet", 1, "Formate");
  SetRule("za", 1, "1");
  SetRule("ze", 1, "2");
  SetRule("colbz1", 1, "A");
  RuleGridWidget()->setFocus();
  QTest::keyClick(RuleGridWidget(), Qt::Key_F3);
  TMemTable map = section.Read();
  EXPECT_EQ(WrittenDescriptions(map), (std::vector<std::string>{"00471", "1.234,50"}));
}

// Runs `action`; a modal window that shows meanwhile is closed (answering a
// question with no) and counted.
int ModalsDuring(const std::function<void()>& action) {
  int modals = 0;
  QTimer guard;
  QObject::connect(&guard, &QTimer::timeout, [&modals] {
    if (QWidget* modal = QApplication::activeModalWidget()) {
      ++modals;
      modal->close();
    }
  });
  guard.start(10);
  action();
  guard.stop();
  return modals;
}

// Prices the host cannot read: F3 asks once and "Nein" writes nothing.
// "Zahlen lesbar machen" (off at first, beside "Zahlen wie formatiert", kept
// in the user settings) writes them in the regional form without a question.
TEST_F(ImportFormTest, NumbersTheHostCannotReadAreAskedAboutOrMadeReadable) {
  QCheckBox* readable = Widget<QCheckBox>("cbNumbers");
  EXPECT_EQ(readable->text(), Q("Zahlen lesbar machen"));
  EXPECT_EQ(readable->parentWidget(), Widget("TabSheet2"));
  ASSERT_FALSE(readable->isChecked());
  Receive(Order());
  const std::string csv = documents_ / "Preise.csv";
  ASSERT_EQ(ReplaceFileContent(csv, "Bezeichnung;Preis\r\nSchraube;12.50\r\nMutter;1,234.50\r\n"), 0);
  OpenThroughDialog(csv);
  SetRule("sheet", 1, "Preise");
  SetRule("za", 1, "2");
  SetRule("ze", 1, "3");
  SetRule("colbz1", 1, "A");
  SetRule("coleb", 1, "B");

  std::string asked;
  WhenModalShown([&asked](QWidget* modal) {
    auto* box = qobject_cast<TFSB_BOX*>(modal);
    ASSERT_NE(box, nullptr);
    asked = Child<TSBHTM>(*box, "TextLabel")->HTMLText();
    QTest::mouseClick(Child<QPushButton>(*box, "FB_ICANCEL"), Qt::LeftButton);
  });
  RuleGridWidget()->setFocus();
  QTest::keyClick(RuleGridWidget(), Qt::Key_F3);
  EXPECT_EQ(asked, Ansi("2 Positionen haben Werte, die keine Zahlen sind. Trotzdem übernehmen?"));
  TMemTable untouched = section.Read();
  EXPECT_EQ(MapValue(untouched, "ACTION", "ValueB"), "(absent)");
  EXPECT_TRUE(form->isVisible());

  StepTabs()->setCurrentWidget(Widget("TabSheet2"));
  ASSERT_TRUE(readable->isVisible());
  QTest::mouseClick(readable, Qt::LeftButton, {}, QPoint(6, readable->height() / 2));
  ASSERT_TRUE(readable->isChecked());
  EXPECT_EQ(ReadUserModeInteger(kReadableNumbersKey, 0, ProgramFolder()), 1);
  RuleGridWidget()->setFocus();
  EXPECT_EQ(ModalsDuring([this] { QTest::keyClick(RuleGridWidget(), Qt::Key_F3); }), 0);
  TMemTable map = section.Read();
  EXPECT_EQ(WrittenDescriptions(map, "Einzelbetrag"), (std::vector<std::string>{"12,50", "1234,50"}));
}

// Switched off again, the preview shows the plain texts once more.
TEST_F(ImportFormTest, FormattedOffRestoresThePlainTexts) {
  Receive(Order());
  OpenThroughDialog(std::string(WORKBOOK_FIXTURES) + "/lo97_formatted.xls");
  Widget<QCheckBox>("cbFormatted")->setChecked(true);
  Widget<QCheckBox>("cbFormatted")->setChecked(false);
  EXPECT_EQ(ReadUserModeInteger(kFormattedKey, 1, ProgramFolder()), 0);
  ASSERT_NE(form->SheetGrid(0), nullptr);
  EXPECT_EQ(form->SheetGrid(0)->model()->index(0, 0).data().toString(), QStringLiteral("471"));
}

TEST_F(ImportFormTest, F3WithoutLinesKeepsTheFormAndTheOrder) {
  Receive(Order());
  std::string shown;
  WhenModalShown([&shown](QWidget* modal) {
    shown = FromQString(Child<TSBHTM>(*modal, "TextLabel")->text());
    modal->close();
  });
  QTest::keyClick(form.get(), Qt::Key_F3);
  EXPECT_NE(shown.find("Es wurden keine Positionen"), std::string::npos);
  EXPECT_TRUE(form->isVisible());
  TMemTable map = section.Read();
  EXPECT_EQ(MapValue(map, "ACTION", "ValueB"), "(absent)");
}

TEST_F(ImportFormTest, F3TransfersSavesAndCloses) {
  TImportOrder order = Order();
  order.Note = "Notiz";
  Receive(order);
  EXPECT_EQ(form->windowTitle(), QStringLiteral("Muster GmbH"));
  OpenThroughDialog(FixtureWorkbook());
  SetRule("sheet", 1, Ansi("Preisänderung"));
  SetRule("za", 1, "2");
  SetRule("ze", 1, "3");
  SetRule("colbz1", 1, "B");
  SetRule("colpos", 1, "A");
  RuleGridWidget()->setFocus();
  QTest::keyClick(RuleGridWidget(), Qt::Key_F3);
  EXPECT_FALSE(form->isVisible());
  TMemTable map = section.Read();
  EXPECT_EQ(MapValue(map, "ACTION", "ValueB"), "WRITE");
  EXPECT_EQ(WrittenDescriptions(map), (std::vector<std::string>{Ansi("Äpfel"), Ansi("Öl\tund Essig")}));
  EXPECT_NE(MapValue(map, "INTERN", "ValueA").find("file://"), std::string::npos);
  EXPECT_TRUE(FileExistsSafe(database_ / "DazirAzaortStore/Excel.txt"));
}

// A transfer that takes a second, made slow by its article table: the
// progress bar shows in the bottom panel and paints while it runs, and is
// gone when the lines are written.
TEST_F(ImportFormTest, ASlowTransferShowsItsProgress) {
  class TSlowArticles : public IArticleLookup {
   public:
    explicit TSlowArticles(QProgressBar* bar) : bar_(bar) {}
    std::optional<TArticle> Find(TArticleField, std::string_view) override {
      SleepMs(25);
      if (bar_->isVisible()) shownValues.push_back(bar_->value());
      return std::nullopt;
    }
    std::vector<int> shownValues;

   private:
    QProgressBar* bar_;
  };
  Receive(Order());
  auto articles = std::make_unique<TSlowArticles>(Widget<QProgressBar>("Progress"));
  TSlowArticles& slow = *articles;
  form->ImportSession().SetArticles(std::move(articles));
  OpenThroughDialog(FixtureWorkbook());
  SetRule("sheet", 1, Ansi("Übersicht"));
  SetRule("za", 1, "1");
  SetRule("ze", 1, "40");
  SetRule("colbz1", 1, "(Teil)");
  sp::testing::TPaintCounter paints;
  Widget<QProgressBar>("Progress")->installEventFilter(&paints);
  EXPECT_FALSE(Widget<QProgressBar>("Progress")->isVisible());
  QTest::keyClick(form.get(), Qt::Key_F3);
  Widget<QProgressBar>("Progress")->removeEventFilter(&paints);
  ASSERT_FALSE(slow.shownValues.empty());
  EXPECT_TRUE(std::is_sorted(slow.shownValues.begin(), slow.shownValues.end()));
  EXPECT_GT(slow.shownValues.back(), slow.shownValues.front());
  EXPECT_GT(paints.paints, 0);
  EXPECT_FALSE(Widget<QProgressBar>("Progress")->isVisible());
  EXPECT_FALSE(form->isVisible());
  TMemTable map = section.Read();
  TMemoryStream data(MapValue(map, "DATA", "ValueA"));
  EXPECT_EQ(ReadOrderLines(data).size(), 40u);
}

// The texts of a table view's rows, cells joined by "|".
std::vector<std::string> TableRows(const QAbstractItemModel& model) {
  std::vector<std::string> rows;
  for (int row = 0; row < model.rowCount(); ++row) {
    QStringList cells;
    for (int col = 0; col < model.columnCount(); ++col) cells << model.index(row, col).data().toString();
    rows.push_back(FromQString(cells.join(QLatin1Char('|'))));
  }
  return rows;
}

// F5 shows the lines "Übernehmen" would write and what each row gave, on
// the tab "Ergebnis", and writes nothing: the order-lines grid, the map,
// the note and the rules store stay as they were, and the form stays open.
TEST_F(ImportFormTest, F5ShowsTheResultAndWritesNothing) {
  TImportOrder order = Order();
  order.Note = "Notiz";
  Receive(order);
  OpenWithApplesKnown();
  SetRule("sheet", 1, Ansi("Preisänderung"));
  SetRule("za", 1, "1");
  SetRule("ze", 1, "4");
  SetRule("colbz1", 1, "B");
  SetRule("colpos", 1, "(Nr. )A");
  form->HTMLabel3AnchorClick("NEW");
  SetRule("sheet", 2, "Fehlt");
  SetRule("za", 2, "1");
  TDataGridData& orderLines = form->Session().OrderLines();
  orderLines.SetCell(orderLines.IndexOfField("Bezeichnung1"), 1, "alt");
  const std::vector<std::string> linesBefore = GridCells(orderLines);
  const std::string mapBefore = section.Bytes();

  RuleGridWidget()->setFocus();
  QTest::keyClick(RuleGridWidget(), Qt::Key_F5);
  ASSERT_EQ(StepTabs()->count(), 3);
  EXPECT_EQ(StepTabs()->tabText(2), Q("Ergebnis"));
  EXPECT_EQ(StepTabs()->currentWidget(), ResultPage());
  EXPECT_EQ(ResultPage()->objectName(), QStringLiteral("TabSheet3"));
  const std::vector<std::string> lines = {
      "||Nr. Pos|||Text||||19,00||",
      "*|4711|Nr. 1|||\xC4pfel|||2,5|19,00||",
      "||Nr. 2|||\xD6l\tund Essig||||19,00||",
  };
  EXPECT_EQ(TableRows(*Result().Lines->model()), lines);
  const std::vector<std::string> report = {
      "1|Preis\xE4nderung|1|\xFC" "bernommen als Zeile 1|Artikel nicht gefunden",
      "1|Preis\xE4nderung|2|\xFC" "bernommen als Zeile 2|Artikel gefunden \xFC" "ber Bezeichnung",
      "1|Preis\xE4nderung|3|\xFC" "bernommen als Zeile 3|Artikel nicht gefunden",
      "1|Preis\xE4nderung|4|ignoriert: keine Bezeichnung1 (au\xDF" "erhalb der Tabelle)|",
      "2|||Tabelle \xAB" "Fehlt\xBB gibt es nicht|",
  };
  EXPECT_EQ(TableRows(*Result().Report->model()), report);
  EXPECT_EQ(FromQString(Result().Summary->text()),
            "Regel 2: Tabelle \xAB" "Fehlt\xBB gibt es nicht\n"
            "Zeilen: 3, Artikel gefunden: 1, nicht gefunden: 2, Quellzeilen ignoriert: 0");

  EXPECT_TRUE(form->isVisible());
  EXPECT_EQ(GridCells(orderLines), linesBefore);
  EXPECT_EQ(section.Bytes(), mapBefore);
  EXPECT_FALSE(FileExistsSafe(database_ / "DazirAzaortStore/Excel.txt"));

  // "Prüfen" again after a change shows the new result on the same tab.
  SetRule("ze", 1, "2");
  QTest::mouseClick(Widget<QPushButton>("fcheck"), Qt::LeftButton);
  EXPECT_EQ(StepTabs()->count(), 3);
  EXPECT_EQ(Result().Lines->model()->rowCount(), 2);
}

// A line whose article was not found is given its article in the search of
// the tab "Ergebnis": the check runs again and shows it found through the
// pairing, and "Übernehmen" writes its ID. The pairing can go again.
TEST_F(ImportFormTest, ALineNotFoundIsGivenItsArticle) {
  Receive(Order());
  auto articles = std::make_unique<TArticlesInMemory>();
  for (int i = 0; i < 1000; ++i)
    articles->List.push_back({std::to_string(5000 + i), "N-" + std::to_string(i), "Artikel " + std::to_string(i)});
  articles->List.push_back({"4712", "OEL-1", Ansi("Speiseöl 1 l")});
  articles->ById["4712"] = TArticle{"4712", 3.5};
  form->ImportSession().SetArticles(std::move(articles));
  OpenThroughDialog(FixtureWorkbook());
  SetRule("sheet", 1, Ansi("Preisänderung"));
  SetRule("za", 1, "1");
  SetRule("ze", 1, "3");
  SetRule("colbz1", 1, "B");
  QTest::keyClick(form.get(), Qt::Key_F5);
  const TResultParts parts(*ResultPage());
  EXPECT_FALSE(parts.PairLine->isEnabled());
  parts.Lines->selectRow(2);  // "Öl\tund Essig", not found
  ASSERT_TRUE(parts.PairLine->isEnabled());

  int listed = -1, matching = -1;
  WhenModalShown([&](QWidget* modal) {
    auto* picker = dynamic_cast<TArticlePicker*>(modal);
    ASSERT_NE(picker, nullptr);
    listed = Child<QTableView>(*picker, "PickerArticles")->model()->rowCount();
    Child<QLineEdit>(*picker, "PickerQuery")->setText(Q("speiseÖL 1"));
    matching = Child<QTableView>(*picker, "PickerArticles")->model()->rowCount();
    QTest::mouseClick(Child<QPushButton>(*picker, "PickerPick"), Qt::LeftButton);
  });
  QTest::mouseClick(parts.PairLine, Qt::LeftButton);
  EXPECT_EQ(listed, static_cast<int>(kShownArticles));
  EXPECT_EQ(matching, 1);
  EXPECT_EQ(TableRows(*parts.Lines->model())[2], "*|4712||||\xD6l\tund Essig|||3,5|19,00||");
  EXPECT_EQ(TableRows(*parts.Report->model())[2],
            "1|Preis\xE4nderung|3|\xFC" "bernommen als Zeile 3|Artikel gefunden \xFC" "ber Zuordnung");

  // Removed again, the line is not found; paired once more, "Übernehmen"
  // writes its ID.
  parts.Lines->selectRow(2);
  QTest::mouseClick(parts.UnpairLine, Qt::LeftButton);
  EXPECT_EQ(TableRows(*parts.Lines->model())[2].substr(0, 2), "||");
  parts.Lines->selectRow(2);
  WhenModalShown([](QWidget* modal) {
    auto* picker = dynamic_cast<TArticlePicker*>(modal);
    ASSERT_NE(picker, nullptr);
    Child<QLineEdit>(*picker, "PickerQuery")->setText(QStringLiteral("OEL-1"));
    QTest::keyClick(Child<QLineEdit>(*picker, "PickerQuery"), Qt::Key_Return);
  });
  QTest::mouseClick(parts.PairLine, Qt::LeftButton);
  QTest::keyClick(form.get(), Qt::Key_F3);
  TMemTable map = section.Read();
  EXPECT_EQ(WrittenDescriptions(map, "ID_Artikel"), (std::vector<std::string>{"", "", "4712"}));
  // The rules went into a new store entry, and the pairing with them.
  const std::string entryKey = form->ImportSession().WorkbookRules().EntryKey;
  ASSERT_FALSE(entryKey.empty());
  EXPECT_EQ(TPairingStore(PairingFileName(StoreFileName(ExcludeBackslash(database_.Path())))).PairingsOfEntry(entryKey),
            (TPairings{{"\xD6l\tund Essig", "4712"}}));
}

// The tab "Ergebnis" at the form's default size and maximised: the lines
// over the report with the larger share, the columns titled as the host's
// order and sized to their texts, the whole report on screen, the rule's
// fault named first in a summary that is never cut, the rows with findings
// filled, and a cut cell's whole text as its tool tip.
TEST_F(ImportFormTest, TheResultTabShowsItsTablesWhole) {
  Receive(Order());
  OpenWithApplesKnown();
  const std::string longText = "Sechskantschraube DIN 933 verzinkt M8 x 40 Festigkeit 8.8 im Karton zu 100 Stk";
  SetRule("sheet", 1, Ansi("Preisänderung"));
  SetRule("za", 1, "1");
  SetRule("ze", 1, "3");
  SetRule("colbz1", 1, "B");
  SetRule("colbz2", 1, "(" + longText + ")");
  SetRule("colpos", 1, "A");
  form->HTMLabel3AnchorClick("NEW");
  SetRule("sheet", 2, Ansi("Preisänderung"));
  SetRule("za", 2, "1");
  SetRule("colstock", 2, "Menge");
  SetRule("colbz1", 2, "B");
  QTest::keyClick(form.get(), Qt::Key_F5);
  TResultPage& page = *ResultPage();
  const TResultParts parts(page);
  ASSERT_EQ(StepTabs()->currentWidget(), &page);

  QStringList lineTitles, reportTitles;
  for (int c = 0; c < parts.Lines->model()->columnCount(); ++c)
    lineTitles << parts.Lines->model()->headerData(c, Qt::Horizontal).toString();
  for (int c = 0; c < parts.Report->model()->columnCount(); ++c)
    reportTitles << parts.Report->model()->headerData(c, Qt::Horizontal).toString();
  EXPECT_EQ(lineTitles, (QStringList{Q("Gefunden"), Q("Artikel"), Q("Pos."), Q("Stück"), Q("Einheit"),
                                     Q("Bezeichnung1"), Q("Bezeichnung2"), Q("Artikelnummer"), Q("Preis"),
                                     Q("Steuer"), Q("Rabatt"), Q("Langtext")}));
  EXPECT_EQ(reportTitles, (QStringList{Q("Regel"), Q("Tabelle"), Q("Zeile"), Q("Ergebnis"), Q("Artikel")}));
  const std::string summary = FromQString(parts.Summary->text());
  EXPECT_EQ(summary.rfind(Ansi("Regel 2: Spalte «Menge» gibt es nicht"), 0), 0u) << summary;
  EXPECT_TRUE(parts.Summary->wordWrap());

  const auto fill = [](QTableView* view, int row) { return view->model()->index(row, 2).data(Qt::BackgroundRole); };
  const QColor problem(static_cast<QRgb>(*RowMarkFill(TRowMark::Problem)));
  EXPECT_EQ(fill(parts.Lines, 0).value<QBrush>().color(), problem);  // "Text": no article
  EXPECT_FALSE(fill(parts.Lines, 1).isValid());                      // "Äpfel"
  EXPECT_EQ(fill(parts.Report, parts.Report->model()->rowCount() - 1).value<QBrush>().color(), problem);
  // Numbers stand right, texts left.
  const auto alignment = [&parts](int column) {
    return parts.Lines->model()->index(1, column).data(Qt::TextAlignmentRole).value<Qt::Alignment>();
  };
  EXPECT_TRUE(alignment(lineTitles.indexOf(Q("Stück"))) & Qt::AlignRight);
  EXPECT_TRUE(alignment(lineTitles.indexOf(Q("Preis"))) & Qt::AlignRight);
  EXPECT_FALSE(alignment(lineTitles.indexOf(Q("Bezeichnung1"))) & Qt::AlignRight);

  for (const QSize size : {QSize(789, 355), QSize(1280, 800)}) {
    form->resize(size);
    QApplication::processEvents();
    EXPECT_GT(parts.Lines->height(), parts.Report->height() * 3 / 2) << size.width();
    EXPECT_EQ(parts.Lines->width(), parts.Report->width()) << size.width();
    EXPECT_LE(parts.Report->horizontalHeader()->length(), parts.Report->viewport()->width()) << size.width();
    for (QWidget* part : std::initializer_list<QWidget*>{parts.Summary, parts.PairLine, parts.UnpairLine,
                                                         parts.SaveReport, parts.Lines, parts.Report}) {
      EXPECT_TRUE(page.rect().contains(QRect(part->mapTo(&page, QPoint()), part->size())))
          << size.width() << " " << part->objectName().toStdString();
    }
    EXPECT_GE(parts.Summary->height(), parts.Summary->heightForWidth(parts.Summary->width())) << size.width();
    // Every title whole; the last column takes what is left.
    for (int c = 0; c + 1 < parts.Lines->model()->columnCount(); ++c)
      EXPECT_GE(parts.Lines->columnWidth(c), parts.Lines->horizontalHeader()->sectionSizeHint(c)) << c;
  }

  const int description2 = 6, position = 2;
  const QModelIndex cut = parts.Lines->model()->index(1, description2);
  parts.Lines->scrollTo(cut);
  EXPECT_LT(parts.Lines->columnWidth(description2), parts.Lines->fontMetrics().horizontalAdvance(Q(longText.c_str())));
  EXPECT_TRUE(cut.data().toString().startsWith(Q(longText.c_str())));
  EXPECT_EQ(CellToolTip(*parts.Lines, cut), cut.data().toString());
  const QModelIndex whole = parts.Lines->model()->index(1, position);
  parts.Lines->scrollTo(whole);
  EXPECT_EQ(CellToolTip(*parts.Lines, whole), QString());
  const QModelIndex reason = parts.Report->model()->index(0, 3);
  EXPECT_EQ(CellToolTip(*parts.Report, reason), QString());
}

// "Bericht speichern" on the tab "Ergebnis": a German save dialog; a name
// without extension takes the chosen type's. The rows with findings are
// filled on the tab as in the saved workbook.
TEST_F(ImportFormTest, TheReportIsSavedAsCsvOrXlsx) {
  Receive(Order());
  OpenWithApplesKnown();
  SetRule("sheet", 1, Ansi("Preisänderung"));
  SetRule("za", 1, "1");
  SetRule("ze", 1, "3");
  SetRule("colbz1", 1, "B");
  const TResultParts parts(*ResultPage());
  EXPECT_FALSE(parts.SaveReport->isEnabled());
  QTest::keyClick(form.get(), Qt::Key_F5);
  ASSERT_TRUE(parts.SaveReport->isEnabled());
  EXPECT_EQ(parts.SaveReport->text(), Q("Bericht speichern"));
  const auto fill = [](QTableView* view, int row) {
    return view->model()->index(row, 1).data(Qt::BackgroundRole).value<QBrush>().color();
  };
  EXPECT_EQ(fill(parts.Report, 0), QColor(0xFF, 0xC7, 0xCE));  // "Artikel nicht gefunden"
  EXPECT_FALSE(parts.Report->model()->index(1, 1).data(Qt::BackgroundRole).isValid());
  EXPECT_EQ(fill(parts.Lines, 2), QColor(0xFF, 0xC7, 0xCE));

  const struct {
    int type;  // 0 CSV, 1 .xlsx
    const char* typed;
    const char* saved;
  } cases[] = {{1, "Bericht", "Bericht.xlsx"}, {0, "Liste", "Liste.csv"}};
  for (const auto& c : cases) {
    QString title, accept;
    WhenModalShown([&](QWidget* modal) {
      auto* dialog = qobject_cast<QFileDialog*>(modal);
      ASSERT_NE(dialog, nullptr);
      title = dialog->windowTitle();
      accept = dialog->labelText(QFileDialog::Accept);
      dialog->selectNameFilter(dialog->nameFilters().at(c.type));
      auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
      ASSERT_NE(name, nullptr);
      name->setText(QString::fromStdString(documents_ / c.typed));
      QMetaObject::invokeMethod(dialog, "accept");
    });
    QTest::mouseClick(parts.SaveReport, Qt::LeftButton);
    EXPECT_EQ(title, Q("Bericht speichern"));
    EXPECT_EQ(accept, Q("Speichern"));
    EXPECT_TRUE(FileExistsSafe(documents_ / c.saved)) << c.saved;
  }
  std::string csv;
  ASSERT_EQ(ReadWholeFile(documents_ / "Liste.csv", csv), 0);
  EXPECT_EQ(csv.rfind("\xEF\xBB\xBF\"Zeilen: 3,", 0), 0u);
  EXPECT_NE(csv.find("\"1\";\"Preis\xC3\xA4nderung\";\"1\";"), std::string::npos);
  TImportWorkbook saved;
  saved.Open(documents_ / "Bericht.xlsx");
  ASSERT_EQ(saved.Texts().SheetCount(), 2);
  EXPECT_EQ(saved.Texts().Caption(0), "Bericht");
  EXPECT_EQ(saved.Texts().CellText(1, 5, 2), Ansi("Äpfel"));
}

// Without a workbook the lines are empty and the report says what keeps the
// rules from running; a refused transfer shows its error and leaves the
// last result and the current tab as they were.
TEST_F(ImportFormTest, F5WithoutWorkbookOrWithARefusedTransfer) {
  Receive(Order());
  SetRule("sheet", 1, "Tabelle1");
  SetRule("colbz1", 1, "B");
  QTest::keyClick(form.get(), Qt::Key_F5);
  EXPECT_EQ(StepTabs()->currentWidget(), ResultPage());
  EXPECT_EQ(Result().Lines->model()->rowCount(), 0);
  const std::vector<std::string> report = {"1|||Tabelle \xABTabelle1\xBB gibt es nicht|",
                                           "1|||keine Zeile ab und keine Zeile bis|"};
  EXPECT_EQ(TableRows(*Result().Report->model()), report);

  OpenThroughDialog(FixtureWorkbook(), true);
  SetRule("sheet", 1, Ansi("Übersicht"));
  SetRule("za", 1, "1");
  SetRule("ze", 1, "2000000000");
  SetRule("colbz1", 1, "(Fix)");
  EXPECT_EQ(Result().Report->model()->rowCount(), 0);  // a new workbook empties the result
  StepTabs()->setCurrentWidget(Widget("TabSheet2"));
  std::string shown;
  WhenModalShown([&shown](QWidget* modal) {
    shown = FromQString(Child<TSBHTM>(*modal, "TextLabel")->text());
    modal->close();
  });
  QTest::keyClick(form.get(), Qt::Key_F5);
  EXPECT_NE(shown.find("Auftragsdaten sind zu umfangreich"), std::string::npos);
  EXPECT_EQ(StepTabs()->currentWidget(), Widget("TabSheet2"));
  EXPECT_EQ(Result().Report->model()->rowCount(), 0);
}

// As a person double-clicks: Qt's test double-click alone lacks the first
// press the view compares the second with.
void DoubleClick(QTableView& view, const QModelIndex& cell) {
  const QPoint at = view.visualRect(cell).center();
  QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, at);
  QTest::mouseDClick(view.viewport(), Qt::LeftButton, {}, at);
}

// A double-click on a report row shows its source cell: the preview tab,
// the sheet's tab and the cell current; rows beyond the sheet go to its
// last row. Rows about the rule alone lead nowhere.
TEST_F(ImportFormTest, DoubleClickOnAReportRowShowsItsSourceCell) {
  Receive(Order());
  OpenThroughDialog(FixtureWorkbook());
  SetRule("sheet", 1, Ansi("Preisänderung"));
  SetRule("za", 1, "1");
  SetRule("ze", 1, "3");
  SetRule("colbz1", 1, "(Teil),B");
  form->HTMLabel3AnchorClick("NEW");
  SetRule("sheet", 2, Ansi("Übersicht"));
  SetRule("za", 2, "38");
  SetRule("ze", 2, "60");
  SetRule("colbz1", 2, "(Teil)");
  form->HTMLabel3AnchorClick("NEW");
  SetRule("sheet", 3, "Fehlt");
  SetRule("za", 3, "1");
  QTest::keyClick(form.get(), Qt::Key_F5);
  QTableView* report = Result().Report;
  // Rows: rule 1 rows 1, 2, 3; rule 2 rows 38, 39, 40, 41-60; rule 3's finding.
  ASSERT_EQ(report->model()->rowCount(), 8);
  const struct {
    int reportRow;
    int sheet, row, column;
  } cases[] = {{1, 1, 1, 1}, {5, 0, 39, 0}, {6, 0, 39, 0}};
  for (const auto& c : cases) {
    StepTabs()->setCurrentWidget(ResultPage());
    SheetTabs()->setCurrentIndex(2);
    const QModelIndex cell = report->model()->index(c.reportRow, 3);
    report->scrollTo(cell);
    DoubleClick(*report, cell);
    EXPECT_EQ(StepTabs()->currentWidget(), Widget("TabSheet1")) << c.reportRow;
    EXPECT_EQ(SheetTabs()->currentIndex(), c.sheet) << c.reportRow;
    const QModelIndex current = form->SheetGrid(c.sheet)->currentIndex();
    EXPECT_EQ(std::pair(current.row(), current.column()), std::pair(c.row, c.column)) << c.reportRow;
  }
  StepTabs()->setCurrentWidget(ResultPage());
  const QModelIndex finding = report->model()->index(7, 3);
  DoubleClick(*report, finding);
  EXPECT_EQ(StepTabs()->currentWidget(), ResultPage());
}

// The preview tints the cells each rule reads and strips its rows' numbers,
// one colour per rule, and follows every change of the rules; the legend
// names the rules that mark a sheet.
TEST_F(ImportFormTest, RuleRangesAreTintedInThePreview) {
  Receive(Order());
  OpenThroughDialog(FixtureWorkbook());
  TSheetGrid* grid = form->SheetGrid(0);
  ASSERT_NE(grid, nullptr);
  EXPECT_FALSE(grid->CellTint(2, 1));
  EXPECT_TRUE(Widget<QLabel>("RuleLegend")->isHidden());

  SetRule("sheet", 1, Ansi("Übersicht"));
  SetRule("za", 1, "3");
  SetRule("ze", 1, "5");
  SetRule("colbz1", 1, "B");
  SetRule("colpos", 1, "a");
  form->HTMLabel3AnchorClick("NEW");
  SetRule("sheet", 2, Ansi("Übersicht"));
  SetRule("za", 2, "5");
  SetRule("ze", 2, "99");
  SetRule("colbz1", 2, "C");
  using TTint = std::optional<QColor>;
  const struct {
    int row, column;
    TTint tint;
  } cells[] = {
      {2, 1, RuleTint(0)}, {2, 0, RuleTint(0)}, {4, 1, RuleTint(0)}, {2, 2, std::nullopt}, {5, 1, std::nullopt},
      {4, 2, RuleTint(1)}, {39, 2, RuleTint(1)}, {4, 3, std::nullopt}, {1, 1, std::nullopt},
  };
  for (const auto& c : cells) EXPECT_EQ(grid->CellTint(c.row, c.column), c.tint) << c.row << "," << c.column;
  EXPECT_NE(RuleTint(0), RuleTint(1));
  EXPECT_EQ(grid->RowTint(2), RuleTint(0));
  EXPECT_EQ(grid->RowTint(4), RuleTint(0));  // the first rule's strip where both hold the row
  EXPECT_EQ(grid->RowTint(39), RuleTint(1));
  EXPECT_FALSE(grid->RowTint(1));
  EXPECT_EQ(grid->model()->index(2, 1).data(Qt::BackgroundRole).value<QColor>(), RuleTint(0));
  EXPECT_FALSE(form->SheetGrid(1)->CellTint(1, 1));
  EXPECT_FALSE(Widget<QLabel>("RuleLegend")->isHidden());
  EXPECT_TRUE(Widget<QLabel>("RuleLegend")->text().contains(QStringLiteral("Regel 1")));
  EXPECT_TRUE(Widget<QLabel>("RuleLegend")->text().contains(QStringLiteral("Regel 2")));
  EXPECT_TRUE(Widget<QLabel>("RuleLegend")->text().contains(RuleTint(1).name()));

  // A changed source column moves the tint; a deleted rule takes its colour along.
  SetRule("colbz1", 1, "D");
  EXPECT_FALSE(grid->CellTint(2, 1));
  EXPECT_EQ(grid->CellTint(2, 3), RuleTint(0));
  Rules().SetCurrent(1, 1);
  form->HTMLabel3AnchorClick("DEL");
  EXPECT_FALSE(grid->CellTint(2, 3));
  EXPECT_EQ(grid->CellTint(4, 2), RuleTint(0));  // the former second rule is now the first
  EXPECT_FALSE(Widget<QLabel>("RuleLegend")->text().contains(QStringLiteral("Regel 2")));

  // A workbook opened again starts with the rules stored for it: none here.
  OpenThroughDialog(FixtureWorkbook(), true);
  EXPECT_FALSE(form->SheetGrid(0)->CellTint(4, 2));
  EXPECT_TRUE(Widget<QLabel>("RuleLegend")->isHidden());
}

// A workbook with nothing stored for it opens with the rules proposed from
// its headers: in the grid, tinted on the preview, and named in the line
// below the help text. Nothing is stored before "Übernehmen".
TEST_F(ImportFormTest, AWorkbookWithNothingStoredOpensWithTheProposal) {
  Receive(Order());
  OpenThroughDialog(OfferWorkbook());
  TImportSession& session = form->ImportSession();
  const std::vector<TImportRule> proposed = ProposeRules(session.Workbook().Texts());
  ASSERT_FALSE(proposed.empty());
  EXPECT_EQ(RulesFromGrid(Rules()), proposed);
  EXPECT_EQ(Rule("sheet", 1), "Angebot");
  EXPECT_EQ(Rule("za", 1), "6");
  EXPECT_EQ(Rule("colbz1", 1), "E");
  EXPECT_EQ(session.WorkbookRules().Source, TRulesSource::Proposed);

  TSheetGrid* grid = form->SheetGrid(0);
  ASSERT_NE(grid, nullptr);
  EXPECT_EQ(grid->CellTint(5, 4), RuleTint(0));  // E6, the first article's description
  EXPECT_FALSE(grid->CellTint(4, 4));            // its header
  EXPECT_EQ(grid->RowTint(5), RuleTint(0));
  EXPECT_FALSE(Widget<QLabel>("RuleLegend")->isHidden());

  const std::string notice = RulesNotice(session.WorkbookRules());
  ASSERT_FALSE(notice.empty());
  const std::string label = Widget<TSBHTM>("HTMLabel3")->HTMLText();
  EXPECT_EQ(label.rfind(Ansi("Fügen Sie beliebig viele Bedingungen ein."), 0), 0u);
  EXPECT_NE(label.find("<BR><B>" + FromQString(ToQString(notice).toHtmlEscaped()) + "</B>"), std::string::npos)
      << label;
  EXPECT_FALSE(FileExistsSafe(database_ / "DazirAzaortStore/Excel.txt"));

  // Another workbook without a table: no proposal, and no notice.
  OpenThroughDialog(std::string(WORKBOOK_FIXTURES) + "/lo97_formatted.xls");
  EXPECT_EQ(Rule("sheet", 1), "");
  EXPECT_EQ(Widget<TSBHTM>("HTMLabel3")->HTMLText().find("<BR><B>"), std::string::npos);
}

// "Vorschlagen" (F6) asks before it replaces rules: yes replaces them, no
// keeps them; an empty grid is filled without asking.
TEST_F(ImportFormTest, ProposeAsksBeforeReplacingRules) {
  EXPECT_EQ(Widget<QPushButton>("fpropose")->text(), Q("&Vorschlagen"));
  EXPECT_TRUE(Widget<QPushButton>("fpropose")->toolTip().contains(QStringLiteral("F6")));
  Receive(Order());
  OpenThroughDialog(OfferWorkbook());
  const std::vector<TImportRule> proposed = ProposeRules(form->ImportSession().Workbook().Texts());
  ASSERT_FALSE(proposed.empty());
  TSheetGrid* grid = form->SheetGrid(0);
  ASSERT_NE(grid, nullptr);
  const struct {
    bool yes;
    bool replaced;
  } answers[] = {{false, false}, {true, true}};
  for (const auto& answer : answers) {
    SetRule("colbz1", 1, "F");
    form->ShowRulesNotice({});
    std::string asked;
    AnswerNextQuestion(answer.yes, &asked);
    QTest::mouseClick(Widget<QPushButton>("fpropose"), Qt::LeftButton);
    EXPECT_EQ(asked, Ansi("Die vorhandenen Regeln durch einen Vorschlag aus den Spaltenköpfen ersetzen?"));
    EXPECT_EQ(Rule("colbz1", 1), answer.replaced ? "E" : "F") << answer.yes;
    EXPECT_EQ(grid->CellTint(5, 4) == RuleTint(0), answer.replaced) << answer.yes;
    EXPECT_EQ(Widget<TSBHTM>("HTMLabel3")->HTMLText().find("<BR><B>") != std::string::npos, answer.replaced)
        << answer.yes;
  }
  EXPECT_EQ(RulesFromGrid(Rules()), proposed);

  // Emptied, the grid takes the proposal at F6 without a question.
  while (Rules().RowCount() > 2) form->HTMLabel3AnchorClick("DEL");
  AnswerNextQuestion(true);
  form->HTMLabel3AnchorClick("DEL");
  ASSERT_EQ(Rule("sheet", 1), "");
  EXPECT_EQ(ModalsDuring([this] { QTest::keyClick(form.get(), Qt::Key_F6); }), 0);
  EXPECT_EQ(RulesFromGrid(Rules()), proposed);
  EXPECT_FALSE(FileExistsSafe(database_ / "DazirAzaortStore/Excel.txt"));
}

// Without a workbook, or in one without a table, "Vorschlagen" says so and
// leaves the grid alone.
TEST_F(ImportFormTest, ProposeWithoutATableSaysSo) {
  Receive(Order());
  SetRule("colbz1", 1, "A");
  const struct {
    const char* workbook;
    const char* shown;
    const char* description1;
  } cases[] = {{nullptr, "\xD6" "ffnen Sie vorher eine Excel-Datei.", "A"},
               {"lo97_formatted.xls", "In dieser Arbeitsmappe wurde keine Tabelle mit Spaltenk\xF6pfen gefunden.", ""}};
  for (const auto& c : cases) {
    if (c.workbook) OpenThroughDialog(std::string(WORKBOOK_FIXTURES) + "/" + c.workbook, true);
    std::string shown;
    WhenModalShown([&shown](QWidget* modal) {
      shown = FromQString(Child<TSBHTM>(*modal, "TextLabel")->text());
      modal->close();
    });
    QTest::mouseClick(Widget<QPushButton>("fpropose"), Qt::LeftButton);
    EXPECT_EQ(shown, c.shown);
    EXPECT_EQ(Rule("colbz1", 1), c.description1);
    EXPECT_EQ(Rules().RowCount(), 2);
  }
}

// Rules stored for a supplier's layout that lost a column they read: the
// form names the reason and asks whether to propose instead; yes fills the
// grid with the proposal, no leaves it empty with the reason shown.
TEST_F(ImportFormTest, RefusedStoredRulesAskForTheProposal) {
  Receive(Order());
  const std::string fixtures = PROPOSAL_FIXTURES;
  OpenThroughDialog(fixtures + "/becker_1.xls");
  TImportSession& session = form->ImportSession();
  ASSERT_EQ(session.WorkbookRules().Source, TRulesSource::Proposed);
  TRulesStore store(StoreFileName(ExcludeBackslash(database_.Path())));
  ASSERT_TRUE(StoreWorkbookRules(store, session.Workbook(), {}, RulesFromGrid(Rules())));
  for (const bool yes : {false, true}) {
    session.WorkbookFileName = fixtures + "/becker_4.xlsx";
    std::string asked;
    WhenModalShown([&asked, yes](QWidget* modal) {
      auto* box = qobject_cast<TFSB_BOX*>(modal);
      ASSERT_NE(box, nullptr);
      asked = Child<TSBHTM>(*box, "TextLabel")->HTMLText();
      QTest::mouseClick(Child<QPushButton>(*box, yes ? "FB_IOK" : "FB_ICANCEL"), Qt::LeftButton);
    });
    form->OpenWorkbook();
    const std::string question = Ansi(" Regeln aus den Spaltenköpfen vorschlagen?");
    ASSERT_GT(asked.size(), question.size());
    EXPECT_EQ(asked.substr(asked.size() - question.size()), question);
    const std::string refusal = asked.substr(0, asked.size() - question.size());
    const std::string label = Widget<TSBHTM>("HTMLabel3")->HTMLText();
    if (yes) {
      EXPECT_EQ(session.WorkbookRules().Source, TRulesSource::Proposed);
      EXPECT_EQ(RulesFromGrid(Rules()), ProposeRules(session.Workbook().Texts()));
      EXPECT_EQ(label.find(refusal), std::string::npos);
    } else {
      EXPECT_EQ(session.WorkbookRules().Source, TRulesSource::Refused);
      EXPECT_EQ(Rule("sheet", 1), "");
      EXPECT_NE(label.find("<BR><B>" + FromQString(ToQString(refusal).toHtmlEscaped())), std::string::npos) << label;
    }
  }
}

// A workbook with rules stored for it opens on the rule tab; one without on
// the sheet tab, with the hint what to do there.
TEST_F(ImportFormTest, TheStartingTabFollowsWhereTheRulesCameFrom) {
  Receive(Order());
  const std::string workbook = std::string(PROPOSAL_FIXTURES) + "/becker_1.xls";
  OpenThroughDialog(workbook);
  TImportSession& session = form->ImportSession();
  ASSERT_EQ(session.WorkbookRules().Source, TRulesSource::Proposed);
  EXPECT_EQ(StepTabs()->currentWidget(), Widget("TabSheet1"));
  EXPECT_FALSE(Widget<QLabel>("SheetHint")->isHidden());
  TRulesStore store(StoreFileName(ExcludeBackslash(database_.Path())));
  ASSERT_TRUE(StoreWorkbookRules(store, session.Workbook(), {}, RulesFromGrid(Rules())));
  form->OpenWorkbook();
  ASSERT_EQ(session.WorkbookRules().Source, TRulesSource::Stored);
  EXPECT_EQ(StepTabs()->currentWidget(), Widget("TabSheet2"));
  EXPECT_TRUE(Widget<QLabel>("SheetHint")->isHidden());
}

// The notice is one line below the help text, escaped; empty, it goes.
TEST_F(ImportFormTest, TheRulesNoticeIsALineOfItsOwn) {
  const std::string help = Widget<TSBHTM>("HTMLabel3")->HTMLText();
  const struct {
    std::string notice;
    std::string shown;
  } cases[] = {
      {Ansi("Spalte «Menge» jetzt D statt C"), Ansi("<BR><B>Spalte «Menge» jetzt D statt C</B>")},
      {"A < B & <b>C</b>", "<BR><B>A &lt; B &amp; &lt;b&gt;C&lt;/b&gt;</B>"},
      {"", ""},
  };
  for (const auto& c : cases) {
    form->ShowRulesNotice(c.notice);
    EXPECT_EQ(Widget<TSBHTM>("HTMLabel3")->HTMLText(), help + c.shown) << c.notice;
  }
}

TEST_F(ImportFormTest, EscapeCloses) {
  RuleGridWidget()->setFocus();
  QTest::keyClick(RuleGridWidget(), Qt::Key_Escape);
  EXPECT_FALSE(form->isVisible());
}

// An open that fails after the question keeps the workbook, the rules and
// the caption, and says in German what happened.
TEST_F(ImportFormTest, AFailedOpenKeepsWhatWasThere) {
  Receive(Order());
  OpenThroughDialog(OfferWorkbook());
  EXPECT_EQ(StepTabs()->currentWidget(), Widget("TabSheet1"));  // proposed, not stored
  EXPECT_FALSE(Widget<QLabel>("SheetHint")->isHidden());
  SetRule("colbz1", 1, "F");
  const QString caption = form->windowTitle();
  const std::string damaged = database_ / "kaputt.xls";
  std::string bytes("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
  bytes.resize(1536, '\xFF');
  ASSERT_EQ(ReplaceFileContent(damaged, bytes), 0);

  std::string asked, failure;
  HandleModals({ChooseFile(damaged), Answer(true, &asked), [&failure](QWidget* modal) {
                  failure = FromQString(Child<TSBHTM>(*modal, "TextLabel")->text());
                  modal->close();
                }});
  QTest::mouseClick(Widget<QPushButton>("fopen"), Qt::LeftButton);
  EXPECT_EQ(asked, Ansi("Die geänderten Regeln gehen verloren. Trotzdem öffnen?"));
  EXPECT_NE(failure.find(Ansi("ist beschädigt und kann nicht gelesen werden")), std::string::npos) << failure;
  EXPECT_EQ(Rule("colbz1", 1), "F");
  EXPECT_EQ(form->windowTitle(), caption);
  ASSERT_EQ(SheetTabs()->count(), 1);
  ASSERT_NE(form->SheetGrid(0), nullptr);
  EXPECT_EQ(SheetTabs()->tabText(0), QStringLiteral("Angebot"));
  EXPECT_EQ(form->ImportSession().WorkbookFileName, OfferWorkbook());
}

// Rules changed since they were proposed: Esc and "Abbrechen" ask; Ctrl+Z
// goes back step by step, and then Esc closes without a question.
TEST_F(ImportFormTest, ChangedRulesAskBeforeClosingAndUndo) {
  Receive(Order());
  OpenThroughDialog(OfferWorkbook());
  const std::vector<TImportRule> proposed = RulesFromGrid(Rules());
  StepTabs()->setCurrentWidget(Widget("TabSheet2"));

  // A capital typed into a source cell reaches the editor box.
  QString typed;
  WhenModalShown([&typed](QWidget* modal) {
    auto* editor = qobject_cast<TEditor*>(modal);
    ASSERT_NE(editor, nullptr);
    QApplication::processEvents();
    typed = Child<QLineEdit>(*editor, "RE")->text();
    Child<QPushButton>(*editor, "FOK")->click();
  });
  Rules().SetCurrent(Rules().IndexOfField("colbz2"), 1);
  RuleGridWidget()->setFocus();
  QTest::keyClick(RuleGridWidget(), 'K', Qt::ShiftModifier);
  EXPECT_EQ(typed, QStringLiteral("K"));
  EXPECT_EQ(Rule("colbz2", 1), "K");
  QApplication::processEvents();
  SetRule("za", 1, "7");
  QApplication::processEvents();

  for (QWidget* target : {static_cast<QWidget*>(nullptr), static_cast<QWidget*>(Widget<QPushButton>("fca_abort"))}) {
    std::string asked;
    AnswerNextQuestion(false, &asked);
    if (target) QTest::mouseClick(Widget<QPushButton>("fca_abort"), Qt::LeftButton);
    else QTest::keyClick(RuleGridWidget(), Qt::Key_Escape);
    EXPECT_EQ(asked, Ansi("Die geänderten Regeln gehen verloren. Trotzdem schließen?"));
    EXPECT_TRUE(form->isVisible());
  }

  QTest::keyClick(RuleGridWidget(), Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(Rule("za", 1), proposed[0][rcFromRow]);
  EXPECT_EQ(Rule("colbz2", 1), "K");
  QTest::keyClick(RuleGridWidget(), Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(RulesFromGrid(Rules()), proposed);
  EXPECT_EQ(ModalsDuring([this] { QTest::keyClick(RuleGridWidget(), Qt::Key_Escape); }), 0);
  EXPECT_FALSE(form->isVisible());
}

// F2 and Ctrl+Enter open the editor box on a source cell, as typing does.
TEST_F(ImportFormTest, F2AndCtrlEnterOpenTheEditorBox) {
  StepTabs()->setCurrentWidget(Widget("TabSheet2"));
  for (const Qt::KeyboardModifiers modifiers : {Qt::KeyboardModifiers(), Qt::KeyboardModifiers(Qt::ControlModifier)}) {
    bool opened = false;
    WhenModalShown([&opened](QWidget* modal) {
      opened = qobject_cast<TEditor*>(modal) != nullptr;
      modal->close();
    });
    Rules().SetCurrent(Rules().IndexOfField("colpos"), 1);
    RuleGridWidget()->setFocus();
    QTest::keyClick(RuleGridWidget(), modifiers ? Qt::Key_Return : Qt::Key_F2, modifiers);
    EXPECT_TRUE(opened) << modifiers;
  }
}

// The marked range with its header row becomes a rule whose columns the
// header names, from the sheet's context menu or the button above it.
TEST_F(ImportFormTest, AMarkedRangeBecomesARuleWithItsColumns) {
  Receive(Order());
  OpenThroughDialog(OfferWorkbook());
  const std::vector<TImportRule> proposed = RulesFromGrid(Rules());
  ASSERT_EQ(proposed.size(), 1u);
  TSheetGrid* grid = form->SheetGrid(0);
  ASSERT_NE(grid, nullptr);
  EXPECT_TRUE(Widget<QPushButton>("fmakerule")->isEnabled());
  // The header row 5 and the articles below it, columns A to J.
  grid->selectionModel()->select(QItemSelection(grid->model()->index(4, 0), grid->model()->index(14, 9)),
                                 QItemSelectionModel::ClearAndSelect);
  QAction* makeRule = nullptr;
  for (QAction* action : Child<QMenu>(*grid, "CellMenu")->actions())
    if (action->text() == Q("Als Regel übernehmen")) makeRule = action;
  ASSERT_NE(makeRule, nullptr);
  makeRule->trigger();
  ASSERT_EQ(Rules().RowCount(), 3);
  EXPECT_EQ(Rule("za", 2), "6");
  EXPECT_EQ(Rule("ze", 2), "15");
  for (const TRuleColumn column : {rcSheet, rcPos, rcStock, rcUnit, rcDescription1, rcArticleNumber, rcPrice})
    EXPECT_EQ(Rules().Cell(Rules().IndexOfField(RuleFieldName(column)), 2), proposed[0][column]) << RuleFieldName(column);
  EXPECT_NE(Widget<QLabel>("SheetHint")->text().indexOf(Q("Regel")), -1);

  QTest::mouseClick(Widget<QPushButton>("fmakerule"), Qt::LeftButton);
  EXPECT_EQ(Rules().RowCount(), 4);
  EXPECT_EQ(Rule("colbz1", 3), proposed[0][rcDescription1]);
}

// The menu button lists the form's commands.
TEST_F(ImportFormTest, TheMenuButtonListsTheCommands) {
  ASSERT_NE(Widget<QToolButton>("Image1")->menu(), nullptr);
  QStringList texts;
  for (QAction* action : Widget<QToolButton>("Image1")->menu()->actions())
    if (!action->isSeparator()) texts << action->text();
  EXPECT_EQ(texts, (QStringList{Q("Öffnen …"), Q("Regeln vorschlagen"), Q("Prüfen"), Q("Übernehmen"),
                                Q("Letzte Änderung der Regeln rückgängig"), Q("Abbrechen")}));
  EXPECT_FALSE(Widget<QToolButton>("Image1")->toolTip().isEmpty());
}

}  // namespace
}  // namespace sp
