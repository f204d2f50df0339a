// The XML part reader's names: local names for elements and attributes,
// attribute lookup by namespace through the prefixes declared in scope.
#include "workbook/xmlstream.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "workbook/spreadsheetfile.h"

namespace sp {
namespace {

// Records each start tag as "name type=<office value-type>|<any value-type>|<value>".
class TRecorder : public TXmlHandler {
 public:
  // The office value-type is looked up by namespace URI, with "-" when it is absent. The other two
  // lookups go by local name alone and take the first match, so "error" wins over "float" for the
  // prefixed cell.
  void StartElement(std::string_view name, const TXmlAttributes& a) override {
    bool found = false;
    const std::string_view office = a.Value("urn:office", "value-type", &found);
    seen.push_back(std::string(name) + " " + (found ? std::string(office) : "-") + "|" +
                   std::string(a.Value("value-type")) + "|" + std::string(a.Value("value")));
  }
  void EndElement(std::string_view) override {}
  void Text(std::string_view) override {}
  std::vector<std::string> seen;
};

// Feeds the XML in pieces of `piece` bytes, so a tag cut across pieces must parse as if it were
// whole. Finish ends the document.
std::vector<std::string> Parse(const std::string& xml, size_t piece) {
  TRecorder recorder;
  TXmlStream stream(recorder, "part.xml");
  for (size_t at = 0; at < xml.size(); at += piece) stream.Feed(std::string_view(xml).substr(at, piece));
  stream.Finish();
  return recorder.seen;
}

TEST(XmlStream, NamesAreLocalAndPrefixesResolveInScope) {
  const std::string xml =
      "<o:doc xmlns:o=\"urn:office\" xmlns:c=\"urn:calc\" xmlns=\"urn:default\">"
      "<o:cell c:value-type=\"error\" o:value-type=\"float\" o:value=\"1\"/>"
      "<cell value-type=\"plain\" xmlns:value=\"urn:not-an-attribute\"/>"  // unprefixed: no namespace
      "<inner xmlns:c=\"urn:office\"><cell c:value-type=\"rebound\"/></inner>"
      "<cell c:value-type=\"calc again\"/>"
      "</o:doc>";
  // An unprefixed attribute has no namespace, and xmlns:value declares a prefix rather than a
  // "value" attribute. Inside inner, c is bound to urn:office; after inner ends, c refers to
  // urn:calc again.
  const std::vector<std::string> expected = {"doc -||",          "cell float|error|1", "cell -|plain|",
                                             "inner -||",        "cell rebound|rebound|", "cell -|calc again|"};
  // The document is parsed whole and again in 7-byte pieces, and both must give the same records.
  for (const size_t piece : {xml.size(), size_t{7}}) EXPECT_EQ(Parse(xml, piece), expected) << piece;
}

TEST(XmlStream, RefusesDocumentTypesAndMalformedXml) {
  // A document type that declares an entity is refused, as is a mismatched end tag; both throw
  // ESpreadSheetError.
  EXPECT_THROW(Parse("<!DOCTYPE x [<!ENTITY a \"b\">]><x>&a;</x>", 100), ESpreadSheetError);
  EXPECT_THROW(Parse("<x><y></x>", 100), ESpreadSheetError);
}

}  // namespace
}  // namespace sp
