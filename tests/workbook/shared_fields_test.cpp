// TSharedFields: equal fields share one text block, within its bounds.
#include <gtest/gtest.h>

#include <string>

#include "workbook/shared_fields.h"

namespace sp {
namespace {

// Shares `key`, counting in `made` how often a text had to be made.
TWideText Share(TSharedFields& fields, const std::string& key, int& made) {
  // The factory runs only when a text block has to be made, so `made` counts the misses.
  return fields.Share(key, [&] {
    ++made;
    return TWideText(std::u16string(key.begin(), key.end()));
  });
}

TEST(SharedFields, EqualKeysShareOneBlockAndOthersDoNot) {
  TSharedFields fields;
  int made = 0;
  const TWideText first = Share(fields, "Stk", made);
  const TWideText again = Share(fields, "Stk", made);
  const TWideText other = Share(fields, "Stk.", made);
  EXPECT_EQ(made, 2);
  // Equal data addresses show that the second "Stk" got the same block as the first.
  EXPECT_EQ(first.View().data(), again.View().data());
  EXPECT_EQ(other.View(), u"Stk.");
}

TEST(SharedFields, LongKeysAndKeysBeyondTheBoundGetTheirOwnBlock) {
  TSharedFields fields;
  int made = 0;
  // One byte over kMaxSharedBytes is never kept, so each time it is shared it is made again.
  const std::string longKey(TSharedFields::kMaxSharedBytes + 1, 'x');
  Share(fields, longKey, made);
  Share(fields, longKey, made);
  EXPECT_EQ(made, 2);

  made = 0;
  // Fills the table with kMaxShared distinct keys, each made once.
  for (size_t i = 0; i < TSharedFields::kMaxShared; ++i) Share(fields, std::to_string(i), made);
  EXPECT_EQ(made, static_cast<int>(TSharedFields::kMaxShared));
  // Once the table is full, "neu" is not kept, so it is made on both calls.
  Share(fields, "neu", made);
  Share(fields, "neu", made);
  EXPECT_EQ(made, static_cast<int>(TSharedFields::kMaxShared) + 2) << "the table is full";
  // Keys kept before the table filled are still found and are not made again.
  Share(fields, "0", made);
  Share(fields, std::to_string(TSharedFields::kMaxShared - 1), made);
  EXPECT_EQ(made, static_cast<int>(TSharedFields::kMaxShared) + 2) << "the kept keys are still found";
}

}  // namespace
}  // namespace sp
