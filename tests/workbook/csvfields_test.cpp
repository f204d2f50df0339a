// TakeCsvFields fed a text in pieces, as the CSV reader feeds it block by
// block: wherever the pieces are cut, the fields are those of the whole text.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "workbook/csvfields.h"
#include "workbook/csvsplit.h"

namespace sp {
namespace {

using Fields = std::vector<std::string>;

// Whole uses no cuts: the whole text is one last piece, with ';' as the separator.
Fields Whole(std::string_view text) { return SplitCsvInPieces(text, {}, ';'); }

// A quoted field keeps its separators and CRLF, doubled quotes become one, and text after the
// closing quote is appended ("d\"x" gives dx). A lone CR ends a line as LF does. A trailing
// separator yields an empty last field. An unterminated quote runs to the end of the text.
TEST(CsvFields, WholeTextSplitsAsWritten) {
  EXPECT_EQ(Whole("a;\"b;\"\"c\"\"\r\nd\"x;e\r\nf"), (Fields{"0,0=a", "0,1=b;\"c\"\r\ndx", "0,2=e", "1,0=f"}));
  EXPECT_EQ(Whole("a;\r;\n"), (Fields{"0,0=a", "0,1=", "1,0=", "1,1="}));
  EXPECT_EQ(Whole("x;"), (Fields{"0,0=x", "0,1="}));
  EXPECT_EQ(Whole("\"open;\n"), (Fields{"0,0=open;\n"}));
}

TEST(CsvFields, AnyCutGivesTheFieldsOfTheWholeText) {
  const std::vector<std::string> texts = {
      "a;\"b;\"\"c\"\"\r\nd\"x;e\r\nf",
      "\"\"\"\";\"\";;\r\n\r\n\n;",
      "eins;zwei\rdrei;\"vier\"\"\"\r\n",
      "\"unterminated;\r\n\"\"",
      "0123456789abcdef;0123456789abcdef\n;0123456789abcdef0123456789abcdef",
  };
  for (const std::string& text : texts) {
    SCOPED_TRACE(text);
    const Fields whole = Whole(text);
    // Cuts run from 0 to the full size, so an empty first or last piece is covered too.
    for (size_t cut = 0; cut <= text.size(); ++cut)
      EXPECT_EQ(SplitCsvInPieces(text, {cut}, ';'), whole) << "cut at " << cut;
    std::vector<size_t> everyUnit;
    // Cuts at 1 to size-1 make every piece a single unit.
    for (size_t at = 1; at < text.size(); ++at) everyUnit.push_back(at);
    EXPECT_EQ(SplitCsvInPieces(text, everyUnit, ';'), whole) << "one unit at a time";
  }
}

TEST(CsvFields, UnitsOfUtf16SplitAsBytesDo) {
  const std::u16string text = u"Maß;\"Grö\"\"ße\"\r\n€;";
  // The cut at 5 falls just after the opening quote of "Grö", so the quoted state must carry over
  // into the next piece.
  EXPECT_EQ(SplitCsvInPieces(text, {5}, u';'), (Fields{"0,0=Maß", "0,1=Grö\"ße", "1,0=€", "1,1="}));
}

TEST(CsvFields, FindAnyOf3FindsTheFirstAtEveryOffset) {
  for (size_t at = 0; at < 20; ++at) {
    std::string text(20, 'x');
    text[at] = '\n';
    if (at + 3 < text.size()) text[at + 3] = ';';
    // The '\n' at `at` comes before the ';' three units later; searching from at+1 finds the ';',
    // or the text's size when the ';' would lie outside.
    EXPECT_EQ(FindAnyOf3<char>(text, 0, ';', '\r', '\n'), at);
    EXPECT_EQ(FindAnyOf3<char>(text, at + 1, ';', '\r', '\n'), at + 3 < text.size() ? at + 3 : text.size());
  }
  // Bytes above 0x7F match none of the three, so the result is the text's size.
  EXPECT_EQ(FindAnyOf3<char>("\x80\xFF\x7F", 0, ';', '\r', '\n'), 3u);
}

TEST(CsvFields, SeparatorIsFoundAcrossPieces) {
  TCsvSeparatorCount<char> count;
  // The semicolons inside the quotes of the second piece are not counted, and commas in later
  // pieces add to the earlier count.
  for (const std::string_view piece : {"a,b", "\";;;;\",c", "\t;\n1,2,3\n;"}) count.Feed(piece);
  EXPECT_EQ(count.Separator(), ',');
}

// The header and the data rows agree on their separator; a title, an
// address or a date line above them does not decide.
TEST(CsvFields, TheSeparatorTheLinesAgreeOnWins) {
  // In the last case no line has a separator, and ';' is expected. In "a,b,c;d" two commas
  // outweigh one semicolon.
  const struct {
    const char* text;
    char separator;
  } cases[] = {
      {"Angebot 4711\r\nWeber KG, Hauptstr. 4, Freiburg\r\nDatum;10.12.2026\r\n\r\n"
       "Pos;Menge;Preis\r\n1;2;0,18\r\n2;5;1,25\r\n", ';'},
      {"Preisliste 2024\n\nNr\tText\tPreis\n1\tSchraube, verzinkt\t0.18\n2\tMutter\t0.05\n", '\t'},
      {"Pos,Text,Price\n1,\"Bolt; zinc\",0.18\n2,Nut,0.05\n", ','},
      {"a,b,c;d", ','},
      {"only one field\nper line\n", ';'},
  };
  for (const auto& c : cases) {
    TCsvSeparatorCount<char> count;
    count.Feed(c.text);
    EXPECT_EQ(count.Separator(), c.separator) << c.text;
  }
}

}  // namespace
}  // namespace sp
