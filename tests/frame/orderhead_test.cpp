// The head conversions of every kind of key, one record at a time.
#include "frame/orderhead.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "datamap/compression.h"
#include "testing/mapfixture.h"

namespace sp {
namespace {

// The report line of `name` after interpreting one record.
std::string LineAfter(const std::string& ident, const std::string& valueA, const std::string& valueB,
                      const std::string& name) {
  // LineAfter puts one record into a fresh map with the fixture's fields and interprets it into a
  // default head. It returns the first report line that starts with name followed by "=", or
  // "(missing)" when none does.
  TMemTable map;
  sp::testing::DefineMapFields(map);
  sp::testing::AddMapRecord(map, ident, valueA, valueB);
  TOrderHead head;
  map.First();
  InterpretOrderRecord(map, head);
  for (const std::string& line : HeadReportLines(head)) {
    // Matching on name plus "=" stops a name such as "CPID" from matching the "CPID_ORDER=" line.
    if (line.compare(0, name.size() + 1, name + "=") == 0) return line;
  }
  return "(missing)";
}

// Compressed packs text with CompressToStream, giving the packed form of a ValueA such as
// ORGADRESSR_FULLNAME's.
std::string Compressed(const std::string& text) {
  TMemoryStream source(text), packed;
  CompressToStream(source, packed);
  return packed.Bytes();
}

// Boolean keys are True when the number's low byte is nonzero: 1, 257 and 0x10 are True, while
// 256, -256 and non-numbers are False. Integers that fail to parse or exceed int32 give 0, and an
// empty ZConditionIndex gives -1. Decimals need a comma, so "7.5" gives 0. DATE is rewritten as
// dd.mm.yyyy and cleared when the date is invalid. In ADRESSLONG, byte 0xAC, single or paired,
// becomes the line break shown as %c%n, and % is reported as %%.
TEST(OrderHead, EachKeyConverts) {
  const struct {
    std::string ident, valueA, valueB, expected;
  } cases[] = {
      {"Netto", "", "1", "Netto=True"},
      {"Netto", "", "256", "Netto=False"},
      {"Netto", "", "257", "Netto=True"},
      {"Netto", "", "netto", "Netto=False"},
      {"DM", "", "0x10", "DM=True"},
      {"Browse", "", "-256", "Browse=False"},
      {"CANCOMPRESS", "", "1", "CanCompress=True"},
      {"CANCOMPRESS", "", "true", "CanCompress=False"},
      {"CPID", "", "42", "CPID=42"},
      {"CPID", "", "4x2", "CPID=0"},
      {"CPAdressID", "", "-7", "CPAdressID=-7"},
      {"CPID_ORDER", "", "2147483648", "CPID_ORDER=0"},
      {"INTGUID", "", "12", "INTGUID=12"},
      {"Screen", "", "2", "Screen=2"},
      {"ZConditionIndex", "", "", "ZConditionIndex=-1"},
      {"ZConditionIndex", "", "3", "ZConditionIndex=3"},
      {"CPSTEUERHIGH", "", "19,5", "CPSTEUERHIGH=19,5"},
      {"CPSTEUERLOW", "", "7.5", "CPSTEUERLOW=0"},
      {"SUMMEBRUTTO", "", "1234,56", "SUMMEBRUTTO=1234,56"},
      {"VSNETTO", "", "abc", "VSNETTO=0"},
      {"DATE", "", "1.2.2024", "DATE=01.02.2024"},
      {"DATE", "", "31.02.2024", "DATE="},
      {"DATE", "", "gestern", "DATE="},
      {"ADRESSLONG", "", "Firma\xAC\xACStr. 1\xAC" "Ort", "ADRESSLONG=Firma%c%nStr. 1%c%nOrt"},
      {"ADRESSLONG", "", "A\xAC\xAC\xAC" "B", "ADRESSLONG=A%c%n%c%nB"},
      {"ADRESSLONG", "", "Firma\xAC\xACStr. 1", "AdressOneLine=Firma Str. 1"},
      {"InfoFields-3", "", "drei", "InfoFields-3=drei"},
      {"ORGADRESSR_PLZ", "", "12345", "ORGADRESSR_PLZ=12345"},
      {"ORGADRESSL_LAND", "", "DE", "ORGADRESSL_LAND=DE"},
      {"ORGADRESSL_VALID", "", "1", "ORGADRESSL_VALID=True"},
      {"ORGADRESSL_VALID", "", "2", "ORGADRESSL_VALID=False"},
      {"ORGADRESSR_FULLNAME", Compressed("Max M\xFCller"), "", "ORGADRESSR_FULLNAME=Max M\xFCller"},
      {"ORGADRESSL_FULLNAME", "Erika Muster", "", "ORGADRESSL_FULLNAME=Erika Muster"},
      {"ADRESSNAME", "", "A \"B\" %", "ADRESSNAME=A \"B\" %%"},
      {"CalcFileName", "", "k.calc", "CalcFileName=k.calc"},
      {"ZZTEXT", "", "z", "ZZTEXT=z"},
      {"netto", "", "1", "Netto=False"},  // keys compare exactly
  };
  for (const auto& c : cases) {
    // name is the text of expected before its first "=". The ADRESSLONG case can therefore check
    // the AdressOneLine line, where the same address is joined with a space.
    const std::string name = c.expected.substr(0, c.expected.find('='));
    EXPECT_EQ(LineAfter(c.ident, c.valueA, c.valueB, name), c.expected) << c.ident << " " << c.valueB;
  }
}

// A default head reports 64 lines in declaration order. Sorting the names and finding no equal
// neighbours proves that no name appears twice.
TEST(OrderHead, ReportNamesEveryFieldOnceInDeclarationOrder) {
  const std::vector<std::string> lines = HeadReportLines(TOrderHead());
  ASSERT_EQ(lines.size(), 64u);
  EXPECT_EQ(lines.front(), "CalcFileName=");
  EXPECT_EQ(lines[1], "ClosedWithoutOk=False");
  EXPECT_EQ(lines[18], "InfoFields-0=");
  EXPECT_EQ(lines[32], "ORGADRESSR_FULLNAME=");
  EXPECT_EQ(lines[33], "ORGADRESSR_ABT=");
  EXPECT_EQ(lines.back(), "SKTEXT=");
  std::vector<std::string> names;
  for (const auto& line : lines) names.push_back(line.substr(0, line.find('=')));
  std::sort(names.begin(), names.end());
  EXPECT_EQ(std::adjacent_find(names.begin(), names.end()), names.end());
}

// These results are fixed for a single replacement pass: three CR LF pairs become two, and 0xAC
// directly before CR LF vanishes. In AddressOneLine each CR LF pair becomes one space, while a
// lone CR or LF stays.
TEST(OrderHead, AddressRuleIsOnePass) {
  EXPECT_EQ(AddressLines("\r\n\r\n\r\n"), "\r\n\r\n");
  EXPECT_EQ(AddressLines("a\xAC\r\nb"), "a\r\nb");
  EXPECT_EQ(AddressOneLine("a\r\n\r\nb\rc\nd"), "a  b\rc\nd");
}

}  // namespace
}  // namespace sp
