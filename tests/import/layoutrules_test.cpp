// The rules workbooks get from a store, on supplier workbooks written by
// independent programs (fixtures/proposal/NOTES.md): one supplier's layout as
// it changes, two suppliers under the same sheet name, and stores written
// without header texts.
#include "import/layoutrules.h"

#include <gtest/gtest.h>

#include <list>
#include <string>
#include <vector>

#include "datagrid/griddata.h"
#include "import/importworkbook.h"
#include "import/rulegrid.h"
#include "import/ruleproposal.h"
#include "import/rulesstore.h"
#include "platform/stream.h"
#include "support/text1252.h"
#include "testing/scratchfolder.h"

namespace sp {
namespace {

class LayoutRulesTest : public ::testing::Test {
 protected:
  // Opens the fixture `name` into a workbook of its own.
  TImportWorkbook& Open(const std::string& name) {
    TImportWorkbook& workbook = workbooks_.emplace_back();
    workbook.Open(std::string(PROPOSAL_FIXTURES) + "/" + name);
    return workbook;
  }
  TWorkbookRules RulesFor(const std::string& name) { return RulesForWorkbook(store_, Open(name), true); }
  // What "Übernehmen" stores for a workbook opened with `rules`.
  void Store(const std::string& name, const TWorkbookRules& rules) {
    ASSERT_TRUE(StoreWorkbookRules(store_, Open(name), rules.EntryKey, rules.Rules));
  }

  TScratchFolder scratch_;
  TRulesStore store_{Utf8ToAnsi(scratch_ / "Excel.txt")};
  std::list<TImportWorkbook> workbooks_;
};

TEST_F(LayoutRulesTest, ASuppliersRulesFollowItsColumnsAndItsLongerTables) {
  const TWorkbookRules proposed = RulesFor("becker_1.xls");
  ASSERT_EQ(proposed.Source, TRulesSource::Proposed);
  ASSERT_EQ(proposed.Rules.size(), 1u);
  EXPECT_EQ(proposed.Rules[0][rcPrice], "E");
  Store("becker_1.xls", proposed);

  const TWorkbookRules again = RulesFor("becker_1.xls");
  EXPECT_EQ(again.Source, TRulesSource::Stored);
  EXPECT_EQ(again.Rules, proposed.Rules);
  EXPECT_EQ(again.EntryKey, Open("becker_1.xls").LayoutKey());

  const TWorkbookRules inserted = RulesFor("becker_2.xls");
  ASSERT_EQ(inserted.Source, TRulesSource::Adapted);
  EXPECT_EQ(inserted.Rules[0][rcPrice], "F");
  EXPECT_EQ(inserted.Changes, std::vector<std::string>{Ansi("Spalte «Preis» jetzt F statt E")});
  EXPECT_EQ(inserted.EntryKey, again.EntryKey);
  EXPECT_EQ(RulesNotice(inserted), Ansi("Gespeicherte Regeln angepasst: Spalte «Preis» jetzt F statt E."));

  // Thirty articles under a header two rows lower.
  const TWorkbookRules longer = RulesFor("becker_3.xlsx");
  ASSERT_EQ(longer.Source, TRulesSource::Adapted);
  TImportRule expected = inserted.Rules[0];
  expected[rcFromRow] = "11";
  expected[rcToRow] = "40";
  EXPECT_EQ(longer.Rules[0], expected);
  EXPECT_EQ(longer.Changes, (std::vector<std::string>{Ansi("Spalte «Preis» jetzt F statt E"),
                                                       "Kopfzeile jetzt Zeile 10 statt 8", "Zeile bis jetzt 40 statt 20"}));
}

// A column the rules read is gone: nothing is applied, and rules made
// instead go into an entry of their own, so the old layout's stay.
TEST_F(LayoutRulesTest, RulesWhoseColumnIsGoneAreRefused) {
  const TWorkbookRules first = RulesFor("becker_1.xls");
  Store("becker_1.xls", first);
  const TWorkbookRules refused = RulesFor("becker_4.xlsx");
  EXPECT_EQ(refused.Source, TRulesSource::Refused);
  EXPECT_TRUE(refused.Rules.empty());
  EXPECT_EQ(refused.EntryKey, "");
  EXPECT_EQ(RulesNotice(refused), Ansi("Die gespeicherten Regeln passen nicht mehr zu dieser Arbeitsmappe: "
                                       "Die Spalte «Art.-Nr.» gibt es nicht mehr."));

  TWorkbookRules made = refused;
  made.Rules = ProposeRules(Open("becker_4.xlsx").Texts());
  Store("becker_4.xlsx", made);
  EXPECT_EQ(RulesFor("becker_1.xls").Rules, first.Rules);
  EXPECT_EQ(RulesFor("becker_4.xlsx").Source, TRulesSource::Stored);
}

TEST_F(LayoutRulesTest, TwoSuppliersUnderOneSheetNameKeepTheirOwnEntries) {
  const TWorkbookRules mueller = RulesFor("tabelle1_mueller.xlsx");
  ASSERT_EQ(mueller.Source, TRulesSource::Proposed);
  Store("tabelle1_mueller.xlsx", mueller);

  const TWorkbookRules schmidt = RulesFor("tabelle1_schmidt.xls");
  EXPECT_EQ(schmidt.Source, TRulesSource::Proposed);
  EXPECT_EQ(schmidt.EntryKey, "");
  Store("tabelle1_schmidt.xls", schmidt);

  const std::string key = Open("tabelle1_mueller.xlsx").LayoutKey();
  ASSERT_EQ(key, Open("tabelle1_schmidt.xls").LayoutKey());
  const TWorkbookRules muellerAgain = RulesFor("tabelle1_mueller.xlsx");
  EXPECT_EQ(muellerAgain.Source, TRulesSource::Stored);
  EXPECT_EQ(muellerAgain.Rules, mueller.Rules);
  EXPECT_EQ(muellerAgain.EntryKey, key);
  const TWorkbookRules schmidtAgain = RulesFor("tabelle1_schmidt.xls");
  EXPECT_EQ(schmidtAgain.Source, TRulesSource::Stored);
  EXPECT_EQ(schmidtAgain.Rules, schmidt.Rules);
  EXPECT_EQ(schmidtAgain.EntryKey, key + "-2");
  EXPECT_EQ(store_.EntriesOfLayout(key).size(), 2u);
}

// Rules stored without header texts, as earlier versions stored them, apply
// as they are, even where the columns moved; and a rule grid that keeps no
// second lines reads the rules stored with them unchanged.
TEST_F(LayoutRulesTest, StoresWithoutHeaderTextsWorkAsBeforeBothWays) {
  const std::vector<TImportRule> rules = ProposeRules(Open("becker_1.xls").Texts());
  TDataGridData oldGrid;
  DefineRuleGridColumns(oldGrid);
  RulesToGrid(rules, oldGrid);
  const std::string key = Open("becker_1.xls").LayoutKey();
  ASSERT_TRUE(store_.SaveRulesForLayout(key, oldGrid));

  const TWorkbookRules asBefore = RulesFor("becker_2.xls");
  EXPECT_EQ(asBefore.Source, TRulesSource::Stored);
  EXPECT_EQ(asBefore.Rules, rules);
  EXPECT_EQ(asBefore.EntryKey, key);

  TWorkbookRules stored;
  stored.Rules = rules;
  stored.EntryKey = key;
  Store("becker_1.xls", stored);
  TDataGridData reader;
  DefineRuleGridColumns(reader);
  ASSERT_TRUE(store_.LoadRulesForLayout(key, reader));
  EXPECT_EQ(RulesFromGrid(reader), rules);
  EXPECT_EQ(RulesFor("becker_2.xls").Source, TRulesSource::Adapted);
}

}  // namespace
}  // namespace sp
