// TSharedFields: a field that comes again shares one text block with every
// later equal field, within the table's bounds. TColumnSharing: which
// columns are looked up at all.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "workbook/columnsharing.h"
#include "workbook/sharedfields.h"

namespace sp {
namespace {

// The characters' address of the cell shared for `key`, counting in `made`
// how often a text had to be made.
const char16_t* Share(TSharedFields& fields, const std::string& key, int& made) {
  return fields
      .Share(key,
             [&] {
               ++made;
               return TWideText(std::u16string(key.begin(), key.end()));
             })
      .AsText()
      .data();
}

TEST(SharedFields, AFieldThatComesAgainIsSharedFromThenOn) {
  TSharedFields fields;
  int made = 0;
  const char16_t* first = Share(fields, "Stk", made);
  const char16_t* second = Share(fields, "Stk", made);
  const char16_t* third = Share(fields, "Stk", made);
  EXPECT_EQ(made, 2);
  EXPECT_NE(first, second);
  EXPECT_EQ(second, third);
  EXPECT_EQ(fields.Share("Stk.", [] { return TWideText(u"Stk."); }).AsText(), u"Stk.");
}

TEST(SharedFields, LongKeysAndKeysBeyondTheBoundGetTheirOwnBlock) {
  TSharedFields fields;
  int made = 0;
  const std::string longKey(TSharedFields::kMaxSharedBytes + 1, 'x');
  for (int i = 0; i < 3; ++i) Share(fields, longKey, made);
  EXPECT_EQ(made, 3);

  made = 0;
  constexpr int kMax = static_cast<int>(TSharedFields::kMaxShared);
  for (int i = 0; i < kMax; ++i) {
    Share(fields, std::to_string(i), made);
    Share(fields, std::to_string(i), made);
  }
  EXPECT_EQ(made, 2 * kMax);
  for (int i = 0; i < 3; ++i) Share(fields, "neu", made);
  EXPECT_EQ(made, 2 * kMax + 3) << "the table is full";
  Share(fields, "0", made);
  Share(fields, std::to_string(kMax - 1), made);
  EXPECT_EQ(made, 2 * kMax + 3) << "the kept keys are still found";
}

TEST(SharedFields, TellsWhetherTheLastKeyCameBefore) {
  TSharedFields fields;
  int made = 0;
  const std::vector<std::pair<std::string, bool>> cases = {
      {"Stk", false}, {"kg", false}, {"Stk", true}, {"Stk", true}, {"m", false}, {"kg", true}};
  for (const auto& [key, repeated] : cases) {
    Share(fields, key, made);
    EXPECT_EQ(fields.Repeated(), repeated) << key;
  }
}

// A column whose missed fields are first comings is passed by for a while
// after a window, then watched again; one whose missed fields are second
// comings is looked up throughout.
TEST(ColumnSharing, PassesByColumnsThatDoNotRepeat) {
  TColumnSharing columns;
  // How many of `fields` missed fields of `column` are looked up.
  const auto lookups = [&](int32_t column, uint32_t fields, bool secondComings) {
    uint32_t looked = 0;
    for (uint32_t i = 0; i < fields; ++i)
      if (columns.Worth(column)) {
        columns.Missed(column, secondComings);
        ++looked;
      }
    return looked;
  };
  constexpr uint32_t kWindow = TColumnSharing::kWindow, kPassedBy = TColumnSharing::kPassedBy;
  EXPECT_EQ(lookups(3, kWindow + kPassedBy + 10, false), kWindow + 10);
  EXPECT_EQ(lookups(0, 3 * kWindow, true), 3 * kWindow);
  EXPECT_EQ(lookups(3, 2 * kWindow, true), 2 * kWindow) << "watched again after the pass, it repeats now";
}

}  // namespace
}  // namespace sp
