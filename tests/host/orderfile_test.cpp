/*
 * Checks the order file parser: ParseOrderFile turns text into a TOrderFile with head records, a
 * lines table, an optional note and extra keys, and it throws EOrderFileError with a message that
 * names the line. The tests cover every section at once, missing parts, the exact wording of each
 * error, reading from disk, and whether QuoteOrderText output parses back to the same bytes.
 */
#include "host/orderfile.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/filesys.h"
#include "support/text1252.h"
#include "testing/scratchfolder.h"

namespace sp {
namespace {

TEST(OrderFile, ReadsEveryPart) {
  // The input mixes CRLF and LF endings and padding around keys and cells, and it has a leading
  // byte mark, comments and blank lines, so one parse exercises each section's rules.
  const TOrderFile file = ParseOrderFile(
      "\xEF\xBB\xBF# comment\r\n"
      "[Order]\r\n"
      "ADRESSNAME = Müller & Söhne \r\n"
      "  Netto=1\n"
      "ADRESSLONG = \" a¬b \"\n"
      "\n"
      "[lines]\n"
      "Pos. | Stueck |Bezeichnung1|SecondField\n"
      "# a comment row\n"
      "1 | 2 | \"Kabel | 3 x 1,5\" | \"zwei\\r\\nZeilen\"\n"
      "2 | | Rest\n"
      "[Note]\n"
      "\n"
      "  erste Zeile\n"
      "# kein Kommentar\n"
      "\n"
      "[Keys]\n"
      "EXTRA = a \"b\" c\n"
      "\"odd = key\" [A] = \"\\x00\\xFF%\\t\"\n"
      "TEXT[B] = \"\"\n"
      "EMPTY =\n");
  ASSERT_EQ(file.Head.size(), 3u);
  EXPECT_EQ(file.Head[0].Ident, "ADRESSNAME");
  // The trailing space is trimmed. The expected text goes through Ansi because values are held in
  // the single-byte encoding that the UTF-8 error cases below name.
  EXPECT_EQ(file.Head[0].Value, Ansi("Müller & Söhne"));
  // Line numbers count from 1 and include the comment and "[Order]" lines, so ADRESSNAME on the
  // third text line reports 3.
  EXPECT_EQ(file.Head[0].Line, 3);
  EXPECT_EQ(file.Head[1].Ident, "Netto");
  EXPECT_EQ(file.Head[1].Value, "1");
  // Quotes keep the inner spaces, and the non-ASCII character comes back as one byte.
  EXPECT_EQ(file.Head[2].Value, " a\xAC" "b ");
  EXPECT_FALSE(file.Head[2].Binary);

  ASSERT_TRUE(file.HasLines);
  EXPECT_EQ(file.LinesHeaderLine, 8);
  EXPECT_EQ(file.LineFields, (std::vector<std::string>{"Pos.", "Stueck", "Bezeichnung1", "SecondField"}));
  ASSERT_EQ(file.Lines.size(), 2u);
  // A quoted cell keeps its "|", and the \r\n escape becomes a real CR LF.
  EXPECT_EQ(file.Lines[0], (std::vector<std::string>{"1", "2", "Kabel | 3 x 1,5", "zwei\r\nZeilen"}));
  // "2 | | Rest" has three cells against four fields, so the missing last cell is filled with "".
  // Too many cells is an error instead, as the error cases show.
  EXPECT_EQ(file.Lines[1], (std::vector<std::string>{"2", "", "Rest", ""}));

  ASSERT_TRUE(file.Note.has_value());
  // The note keeps leading spaces and "#" lines as text, drops the blank lines before and after
  // it, and joins its lines with CRLF.
  EXPECT_EQ(*file.Note, "  erste Zeile\r\n# kein Kommentar");

  ASSERT_EQ(file.Extra.size(), 4u);
  EXPECT_EQ(file.Extra[0].Ident, "EXTRA");
  EXPECT_EQ(file.Extra[0].Value, "a \"b\" c");
  EXPECT_FALSE(file.Extra[0].Binary);
  // A quoted key may hold " = ", and the "[A]" suffix is taken off the key rather than kept in
  // Ident.
  EXPECT_EQ(file.Extra[1].Ident, "odd = key");
  EXPECT_EQ(file.Extra[1].Value, std::string("\0\xFF%\t", 4));
  // Binary is set by the \x escapes; the quoted value on Head[2] had none and stays false.
  EXPECT_TRUE(file.Extra[1].Binary);
  EXPECT_EQ(file.Extra[2].Ident, "TEXT");
  EXPECT_EQ(file.Extra[2].Value, "");
  // A bare "EMPTY =" gives the same empty value as "TEXT[B] = \"\"".
  EXPECT_EQ(file.Extra[3].Value, "");
}

TEST(OrderFile, OptionalPartsMayBeMissing) {
  // Empty text is not an error; it gives a file with nothing in it.
  const TOrderFile empty = ParseOrderFile("");
  EXPECT_TRUE(empty.Head.empty());
  EXPECT_FALSE(empty.HasLines);
  EXPECT_FALSE(empty.Note.has_value());

  const TOrderFile headerOnly = ParseOrderFile("[Lines]\nPos.|Stueck\n[Note]\n");
  EXPECT_TRUE(headerOnly.HasLines);
  EXPECT_TRUE(headerOnly.Lines.empty());
  // An empty [Note] section gives a note that is present but empty, which differs from having no
  // note at all.
  ASSERT_TRUE(headerOnly.Note.has_value());
  EXPECT_EQ(*headerOnly.Note, "");
}

TEST(OrderFile, ErrorsNameTheLine) {
  struct TCase {
    const char* text;
    const char* error;
  };
  // Each message is compared whole, so wording and line number must match exactly; a null error
  // marks input that must parse.
  const TCase cases[] = {
      {"ADRESSNAME = x\n", "order file line 1: text before the first section"},
      {"[Order]\n\n[Kopf]\n", "order file line 3: unknown section [Kopf] (known: [Order], [Lines], [Note], [Keys])"},
      {"[Order]\n[Keys]\n[order]\n", "order file line 3: section [order] given twice"},
      {"[Order]\nADRESSNAME x\n", "order file line 2: expected KEY = VALUE"},
      {"[Order]\n = x\n", "order file line 2: empty key"},
      {"[Order]\nK[A] = x\n[Keys]\n", nullptr},
      {"[Keys]\n\"K\" z = x\n", "order file line 2: text between the quoted key and \"=\""},
      {"[Keys]\nK = \"abc\n", "order file line 2: quoted text without its closing \""},
      {"[Keys]\nK = \"a\" b\n", "order file line 2: text after a closing \""},
      {"[Keys]\nK = \"\\q\"\n", "order file line 2: unknown escape \\q in a quoted text"},
      {"[Keys]\nK = \"\\x4g\"\n", "order file line 2: \\x needs two hexadecimal digits"},
      {"[Keys]\nK = \xC3\n", "order file line 2: not UTF-8, or a character that Windows-1252 cannot hold"},
      {"[Keys]\nK = \xE2\x82\xBD\n", "order file line 2: not UTF-8, or a character that Windows-1252 cannot hold"},
      {"[Lines]\nPos.|Stueck\n1|2|3\n", "order file line 3: 3 cells, but the header row names 2 fields"},
      {"[Lines]\nPos.||Stueck\n", "order file line 2: empty field name in the header row"},
      {"[Lines]\nPos.|pos.\n", "order file line 2: field pos. named twice"},
  };
  for (const auto& c : cases) {
    if (!c.error) {
      // [A] belongs to [Keys]: in [Order] it is part of the key.
      EXPECT_EQ(ParseOrderFile(c.text).Head.at(0).Ident, "K[A]");
      continue;
    }
    try {
      ParseOrderFile(c.text);
      // This is only reached if ParseOrderFile did not throw.
      ADD_FAILURE() << "no error for " << c.text;
    } catch (const EOrderFileError& error) {
      EXPECT_EQ(std::string(error.what()), c.error) << c.text;
    }
  }
}

TEST(OrderFile, ReadsFilesAndRefusesMissingOnes) {
  TScratchFolder folder;
  ASSERT_EQ(ReplaceFileContent(folder / "a.order", "[Order]\nCPID = 7\n"), 0);
  EXPECT_EQ(ReadOrderFile(folder / "a.order").Head.at(0).Value, "7");
  // A missing file raises the same EOrderFileError as bad text, not some other exception type.
  EXPECT_THROW(ReadOrderFile(folder / "missing.order"), EOrderFileError);
}

TEST(OrderFile, QuotedTextsReadBackUnchanged) {
  std::string every;
  // Every byte value from 0 to 255 is included, covering NUL, the quote, the backslash and the
  // high bytes.
  for (int byte = 0; byte < 256; ++byte) every.push_back(static_cast<char>(byte));
  for (const std::string& text : {every, std::string(""), Ansi("Größe \"20\" \\ 5 %")}) {
    // QuoteOrderText output is used as a [Keys] value, and it must parse back to exactly the
    // original bytes.
    const TOrderFile file = ParseOrderFile("[Keys]\nK = " + QuoteOrderText(text) + "\n");
    ASSERT_EQ(file.Extra.size(), 1u);
    EXPECT_EQ(file.Extra[0].Value, text);
  }
}

}  // namespace
}  // namespace sp
