/*
 * Tests TCompoundFile on documents built in memory by test::CompoundDocument and on fixture files
 * written by other programs. Each built document is wrapped by Open in a shared TMemoryStream and
 * handed to the TCompoundFile constructor; streams are then looked up by name and read or seeked.
 * Damaged copies of one good document are expected to throw ECompoundError, and FaultOf turns each
 * throw into a fault kind plus the byte offset it names. The offsets in the damage cases are the
 * header and directory-entry fields of the compound file layout.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "biffbuilder.h"
#include "testing/readfault.h"
#include "workbook/compoundfile.h"

namespace sp {
namespace {

using test::CompoundDocument;
using test::PutU32;
using L = test::TCompoundLayout;

// Reads the whole fixture as binary bytes; a file that cannot be opened yields an empty string
// rather than an error.
std::string ReadFixture(const std::string& name) {
  std::ifstream in(std::string(WORKBOOK_FIXTURES) + "/" + name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The bytes are moved into a shared TMemoryStream, which becomes the document's source.
std::unique_ptr<TCompoundFile> Open(std::string bytes) {
  return std::make_unique<TCompoundFile>(std::make_shared<TMemoryStream>(std::move(bytes)));
}

// Rewinds first, so the result does not depend on earlier reads or seeks on the same stream.
std::string ReadAll(TStream& stream) {
  stream.SetPosition(0);
  return stream.ReadRest();
}

// Byte i is seed + (i * 7 % 251), so the pattern repeats only every 251 bytes; for seed 'a' (97),
// byte 1 is 104 and byte 36 is 98. A sector read from the wrong place therefore gives different
// bytes.
std::string Pattern(size_t n, char seed) {
  std::string s(n, '\0');
  for (size_t i = 0; i < n; ++i) s[i] = static_cast<char>(seed + i * 7 % 251);
  return s;
}

// The root lists its three streams in the order they were given, and the empty stream "Leer" is
// still a stream.
TEST(CompoundFile, ListsTheRootInStorageOrderAndOpensStreamsByName) {
  const std::string book = Pattern(1300, 'a');
  auto doc = Open(CompoundDocument({{u"Book", book}, {u"Workbook", Pattern(600, 'b')}, {u"Leer", ""}}));
  ASSERT_EQ(doc->RootElements().size(), 3u);
  EXPECT_EQ(doc->RootElements()[0].Name, u"Book");
  EXPECT_EQ(doc->RootElements()[1].Name, u"Workbook");
  EXPECT_EQ(doc->RootElements()[0].Size, 1300u);
  EXPECT_EQ(doc->RootElements()[2].Type, TCompoundElementType::Stream);

  // The lookup ignores case: "bOOk" finds "Book".
  std::unique_ptr<TStream> stream = doc->OpenStream(u"bOOk");
  ASSERT_NE(stream, nullptr);
  EXPECT_EQ(stream->Size(), 1300);
  EXPECT_EQ(ReadAll(*stream), book);
  stream->Seek(-5, TSeekOrigin::End);
  char tail[10];
  // From 1295, only 5 of the 1300 bytes remain, so only 5 of the 10 asked for are read.
  EXPECT_EQ(stream->Read(tail, sizeof tail), 5);
  EXPECT_EQ(std::string(tail, 5), book.substr(1295));
  // A seek past the end is allowed, and a read there returns 0 rather than failing.
  stream->Seek(1000, TSeekOrigin::Current);
  EXPECT_EQ(stream->Read(tail, sizeof tail), 0);
  // The opened stream refuses writes and reports 0 bytes written.
  EXPECT_EQ(stream->Write("x", 1), 0);

  EXPECT_EQ(ReadAll(*doc->OpenStream(u"Leer")), "");
  // An unknown name gives nullptr, not an exception.
  EXPECT_EQ(doc->OpenStream(u"Nichts"), nullptr);
}

TEST(CompoundFile, ReadsTheWorkbookStreamsOfIndependentWriters) {
  // LibreOffice keeps its workbook stream in big sectors, SheetJS its small
  // one in the mini stream.
  for (const char* name : {"lo97_content.xls", "sheetjs_biff8.xls", "sheetjs_biff5.xls"}) {
    auto source = std::make_shared<TMemoryStream>(ReadFixture(name));
    ASSERT_TRUE(TCompoundFile::HasSignature(*source)) << name;
    TCompoundFile doc(source);
    std::unique_ptr<TStream> stream = doc.OpenStream(u"Workbook");
    // A document without a Workbook stream is tried under the name Book.
    if (!stream) stream = doc.OpenStream(u"Book");
    ASSERT_NE(stream, nullptr) << name;
    const std::string bytes = ReadAll(*stream);
    ASSERT_GE(bytes.size(), 4u);
    EXPECT_EQ(bytes.substr(0, 2), std::string("\x09\x08", 2)) << name;  // a BOF record comes first
  }
}

// Each case damages one field of a copy of the good document. The fault must name the damage's
// kind and the offset of the changed byte. Header fields sit at 28 (byte order), 30 (sector size),
// 44 (FAT sector count) and 76 (first FAT sector listed in the header). Directory entry fields sit
// at +66 (type), +68 and +76 (tree links), +116 (start sector) and +120 (size).
TEST(CompoundFile, RefusesDamagedDocumentsAtTheDamagedField) {
  const std::string good = CompoundDocument({{u"Workbook", Pattern(1500, 'c')}});
  // The sector where the built Workbook stream begins; the chain cases rewrite the FAT entries of
  // this sector and the next.
  const uint32_t first = L::kFirstStreamSector;
  using K = TReadFaultKind;
  struct Case {
    const char* what;
    std::function<void(std::string&)> damage;
    K kind;
    size_t offset;  // the byte the damage changed, or where the file ends
  };
  const std::vector<Case> cases = {
      {"signature", [](std::string& d) { d[0] = 'X'; }, K::NotThisFormat, 0},
      {"short header", [](std::string& d) { d.resize(100); }, K::NotThisFormat, 100},
      {"byte order", [](std::string& d) { d[28] = 0; }, K::BadValue, 28},
      {"sector size", [](std::string& d) { d[30] = 10; }, K::BadValue, 30},
      {"FAT sector count", [](std::string& d) { PutU32(d, 44, 1000); }, K::BadValue, 44},
      {"FAT sector outside", [](std::string& d) { PutU32(d, 76, 77); }, K::BadLink, 76},
      {"directory loop", [](std::string& d) { PutU32(d, L::FatEntryOffset(1), 1); }, K::BadLink, L::FatEntryOffset(1)},
      {"stream chain loops", [first](std::string& d) { PutU32(d, L::FatEntryOffset(first + 1), first); }, K::BadLink,
       L::FatEntryOffset(first + 1)},
      {"stream chain leaves", [first](std::string& d) { PutU32(d, L::FatEntryOffset(first), 9999); }, K::BadLink,
       L::FatEntryOffset(first)},
      {"stream chain short", [first](std::string& d) { PutU32(d, L::FatEntryOffset(first + 1), 0xFFFFFFFE); },
       K::BadLink, L::FatEntryOffset(first + 1)},
      {"stream start outside", [](std::string& d) { PutU32(d, L::DirectoryEntryOffset(1) + 116, 9999); }, K::BadLink,
       L::DirectoryEntryOffset(1) + 116},
      {"stream size", [](std::string& d) { PutU32(d, L::DirectoryEntryOffset(1) + 120, 0x7FFFFFFF); }, K::BadValue,
       L::DirectoryEntryOffset(1) + 120},
      {"stream cut off", [first](std::string& d) { d.resize(L::SectorOffset(first + 2) + 100); }, K::Truncated,
       L::SectorOffset(first + 2) + 100},
      {"tree loop", [](std::string& d) { PutU32(d, L::DirectoryEntryOffset(1) + 68, 1); }, K::BadLink,
       L::DirectoryEntryOffset(1) + 68},
      {"tree link outside", [](std::string& d) { PutU32(d, L::DirectoryEntryOffset(0) + 76, 500); }, K::BadLink,
       L::DirectoryEntryOffset(0) + 76},
      {"no root", [](std::string& d) { d[L::DirectoryEntryOffset(0) + 66] = 1; }, K::BadValue,
       L::DirectoryEntryOffset(0) + 66},
  };
  for (const Case& c : cases) {
    std::string bytes = good;
    c.damage(bytes);
    // OpenStream is called after Open, so damage in the Workbook stream's own chain, size or data
    // is reached as well as damage in the header and directory.
    const TFaultPlace place = FaultOf<ECompoundError>([&] { Open(bytes)->OpenStream(u"Workbook"); });
    EXPECT_EQ(place, (TFaultPlace{c.kind, static_cast<int64_t>(c.offset), ""})) << c.what;
  }
}

TEST(CompoundFile, FollowsTheDifatAndNoticesItsLoops) {
  // 300 sectors of data need 3 FAT sectors; the header lists them, so
  // claiming 237 (109 in the header, 128 more in two DIFAT sectors) makes
  // the reader follow a DIFAT chain, which here loops on itself.
  std::string bytes = CompoundDocument({{u"Workbook", Pattern(60000, 'd')}});
  // Pads the file to 300 zeroed sectors, so that sector 250 exists.
  bytes.resize(L::kHeaderSize + 300 * L::kSectorSize, '\0');
  PutU32(bytes, 44, 237);
  // All 109 header FAT entries point at sector 0.
  for (uint32_t i = 0; i < 109; ++i) PutU32(bytes, 76 + 4 * i, 0);
  const uint32_t difat = 250;
  // Header field 68 names sector 250 as the first DIFAT sector.
  PutU32(bytes, 68, difat);
  // Byte 508 holds the sector's next-DIFAT link, which here points back at sector 250 itself.
  PutU32(bytes, L::SectorOffset(difat) + 508, difat);
  // The link that closes the loop is the DIFAT sector's last entry.
  EXPECT_EQ(FaultOf<ECompoundError>([&] { Open(bytes); }),
            (TFaultPlace{TReadFaultKind::BadLink, static_cast<int64_t>(L::SectorOffset(difat) + 508), ""}));
}

}  // namespace
}  // namespace sp
