/*
 * Checks that LayoutKey gives the same upper-case hex digest for a list of sheet names as for
 * those names joined. Sheet order therefore changes the key, and non-ASCII names are hashed as
 * their Windows-1252 bytes.
 */
#include "import/layoutkey.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/text1252.h"

namespace sp {
namespace {

// Expected keys are `printf '<names>' | md5sum`, upper-cased.
TEST(LayoutKey, IsTheDigestOfTheJoinedSheetNames) {
  const struct {
    std::vector<std::string> sheets;
    const char* key;
  } cases[] = {
      {{"Tabelle1", "Tabelle2"}, "AEDFFAC8FC6CE601E2CC335177E04CB3"},
      {{"Tabelle2", "Tabelle1"}, "E42729909FBD8B55DA5FA3110630ED8A"},
      {{}, "D41D8CD98F00B204E9800998ECF8427E"},
      // Windows-1252 bytes, not UTF-8: printf 'Bestellung\xdcbersicht'.
      {{"Bestellung", Ansi("Übersicht")}, "444ABF38C952F0B817EF08B43DFAF072"},
  };
  // The names are joined without a separator, as they were given to md5sum. Both overloads must
  // agree in each case, the empty list included.
  for (const auto& c : cases) {
    EXPECT_EQ(LayoutKey(c.sheets), c.key);
    std::string joined;
    for (const auto& sheet : c.sheets) joined += sheet;
    EXPECT_EQ(LayoutKey(joined), c.key);
  }
}

}  // namespace
}  // namespace sp
