/*
 * Tests the stream a module uses to read and write a named shared section that the host has
 * created: how opening fails, how size and capacity bound reads and writes, and what Close leaves
 * behind. THostSection plays the host by creating and mapping the section, and MessageOf runs one
 * action and returns the message of the expected exception. That lets each test compare exact
 * error texts, which include the section name and a code.
 */
#include "datamap/memorymappedstream.h"

#include <cerrno>
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "testing/sectionnames.h"
#include "platform/errors.h"

namespace sp {
namespace {

using sp::testing::UniqueSectionName;
constexpr int32_t kMapSize = 1000000;

// A section the way the host provides it: created, filled, mapped.
struct THostSection {
  // Creation and mapping are checked with EXPECT, so a failure is reported without stopping the
  // constructor.
  explicit THostSection(int64_t size, const std::string& tag = "map") : name(UniqueSectionName(tag)) {
    EXPECT_EQ(section.Create(name, size), 0);
    EXPECT_EQ(section.MapView(), 0);
  }
  std::string name;
  TSharedSection section;
};

template <typename E, typename F>
std::string MessageOf(F&& action) {
  try {
    action();
  } catch (const E& e) {
    return e.Message();
  }
  // Returned when the action ends normally, so a test that expects a message fails with this text
  // instead of passing.
  return "(nothing raised)";
}

TEST(MemoryMappedFileStream, AbsentSectionRaisesWithCodeTwo) {
  const std::string name = UniqueSectionName("absent");
  // Opening a section that does not exist gives code 2 after a CR LF in the message.
  EXPECT_EQ(MessageOf<EFOpenError>([&] { TMemoryMappedFileStream s(name, kMapSize, 2); }),
            "Error opening file mapping object " + name + "\r\nCode 2");
}

TEST(MemoryMappedFileStream, RefusedModesRaiseTheirErrors) {
  THostSection host(kMapSize);
  // Mode 0xFFFF is turned away with a pointer to the creating constructor.
  EXPECT_EQ(MessageOf<EFCreateError>([&] { TMemoryMappedFileStream s(host.name, kMapSize, 0xFFFF); }),
            "Use \"Create\" constructor with fmCreate mode");
  // A read-only opening cannot take the writable view.
  EXPECT_EQ(MessageOf<EFOpenError>([&] { TMemoryMappedFileStream s(host.name, kMapSize, 0); }),
            "Error mapping file " + host.name + "\r\nCode " + std::to_string(EACCES));
  // A write-only opening succeeds and sees the full size.
  TMemoryMappedFileStream writeOnly(host.name, kMapSize, TMemoryMappedFileStream::fmOpenWrite);
  EXPECT_EQ(writeOnly.Size(), kMapSize);
}

TEST(MemoryMappedFileStream, SizeIsTheDeclaredSizeAndReadsStopThere) {
  THostSection host(kMapSize);
  // The host sets the last ten bytes, so the read near the end has known content.
  std::memcpy(host.section.View() + 999990, "0123456789", 10);
  TMemoryMappedFileStream stream(host.name, kMapSize, 2);
  EXPECT_EQ(stream.Size(), kMapSize);
  EXPECT_EQ(stream.Capacity(), kMapSize);
  EXPECT_EQ(stream.Position(), 0);

  char buffer[100] = {};
  EXPECT_EQ(stream.Seek(999990, TSeekOrigin::Beginning), 999990);
  // A read of 100 at 999990 returns only the 10 bytes left before the size.
  EXPECT_EQ(stream.Read(buffer, 100), 10);
  EXPECT_EQ(std::string(buffer, 10), "0123456789");
  EXPECT_EQ(stream.Position(), kMapSize);
  EXPECT_EQ(stream.Read(buffer, 1), 0);

  // Positions outside the bounds are allowed; reads there give nothing.
  EXPECT_EQ(stream.Seek(-5, TSeekOrigin::Beginning), -5);
  EXPECT_EQ(stream.Read(buffer, 10), 0);
  // Seeking 10 past the end gives 1000000 + 10 = 1000010.
  EXPECT_EQ(stream.Seek(10, TSeekOrigin::End), kMapSize + 10);
  EXPECT_EQ(stream.Read(buffer, 10), 0);
  stream.SetPosition(0);
  // A negative count reads nothing and does not throw.
  EXPECT_EQ(stream.Read(buffer, -1), 0);
  EXPECT_EQ(stream.Seek(3, TSeekOrigin::Current), 3);
}

TEST(MemoryMappedFileStream, WritingBeyondTheCapacityRaisesAndChangesNothing) {
  THostSection host(kMapSize);
  TMemoryMappedFileStream stream(host.name, kMapSize, 2);
  const std::string expected = "Cannot change size of an open mapping object " + host.name;
  stream.SetPosition(kMapSize);
  // Writing at the size would grow the stream, and it is refused before the position or the size
  // moves.
  EXPECT_EQ(MessageOf<EFOpenError>([&] { stream.Write("x", 1); }), expected);
  EXPECT_EQ(stream.Position(), kMapSize);
  EXPECT_EQ(stream.Size(), kMapSize);

  stream.SetPosition(kMapSize - 1);
  // One byte before the size is still inside, and it shows directly in the host's view.
  EXPECT_EQ(stream.Write("x", 1), 1);
  EXPECT_EQ(host.section.View()[kMapSize - 1], 'x');
  stream.SetPosition(-1);
  // A negative position makes a write return 0 instead of throwing.
  EXPECT_EQ(stream.Write("x", 1), 0);
}

TEST(MemoryMappedFileStream, SaveOfAShorterMapLeavesZerosBehindIt) {
  THostSection host(kMapSize);
  // Filling with A first makes any byte left after the shorter map visible.
  std::memset(host.section.View(), 'A', kMapSize);
  const std::string map(300000, 'm');
  {
    TMemoryMappedFileStream stream(host.name, kMapSize, 2);
    const std::string zeros(kMapSize, '\0');
    // Zeroing the whole declared size before writing the shorter map is what leaves zeros after
    // it.
    stream.WriteBuffer(zeros.data(), kMapSize);
    stream.SetPosition(0);
    stream.WriteBuffer(map.data(), static_cast<int64_t>(map.size()));
    stream.Close();
  }
  EXPECT_EQ(std::string(host.section.View(), map.size()), map);
  const std::string tail(host.section.View() + map.size(), kMapSize - map.size());
  EXPECT_EQ(tail.find_first_not_of('\0'), std::string::npos);
}

TEST(MemoryMappedFileStream, SetSizeGrowsUpToTheCapacityOnly) {
  THostSection host(4096, "grow");
  TMemoryMappedFileStream stream(host.name, 4096, 2);
  stream.SetSize(4096);
  EXPECT_EQ(stream.Size(), 4096);
  const std::string expected = "Cannot change size of an open mapping object " + host.name;
  // Both growing past 4096 and shrinking to 100 throw; only 4096 itself and 0 are accepted here.
  EXPECT_EQ(MessageOf<EFOpenError>([&] { stream.SetSize(4097); }), expected);
  EXPECT_EQ(MessageOf<EFOpenError>([&] { stream.SetSize(100); }), expected);
  // Size 0 also takes the capacity to 0, so even a one-byte write afterwards is refused.
  stream.SetSize(0);
  EXPECT_EQ(stream.Size(), 0);
  EXPECT_EQ(stream.Capacity(), 0);
  EXPECT_EQ(MessageOf<EFOpenError>([&] { stream.Write("x", 1); }), expected);
}

TEST(MemoryMappedFileStream, ASectionShorterThanDeclaredIsNeverOverrun) {
  THostSection host(1000, "short");
  // The declared size is larger than the 1000-byte section behind the name.
  TMemoryMappedFileStream stream(host.name, kMapSize, 2);
  // Size and capacity follow the real section, not the declared size.
  EXPECT_EQ(stream.Size(), 1000);
  EXPECT_EQ(stream.Capacity(), 1000);
  EXPECT_EQ(stream.ReadRest().size(), 1000u);
  stream.SetPosition(999);
  // Two bytes written from 999 would cross byte 1000, so the write is refused.
  EXPECT_EQ(MessageOf<EFOpenError>([&] { stream.Write("ab", 2); }),
            "Cannot change size of an open mapping object " + host.name);
}

TEST(MemoryMappedFileStream, WritesReachTheHostAndCloseIsFinal) {
  THostSection host(kMapSize);
  TMemoryMappedFileStream stream(host.name, kMapSize, 2);
  stream.WriteText("\"Ident\",\"ValueA\",\"ValueB\",\r\n");
  // Written bytes show in the host's view at once, before Close.
  EXPECT_EQ(std::string(host.section.View(), 8), "\"Ident\",");
  stream.Close();
  // A second Close is allowed.
  stream.Close();
  // The declared size is still reported after closing, while reads give 0 and writes throw.
  EXPECT_EQ(stream.DeclaredSize(), kMapSize);
  char byte = 0;
  stream.SetPosition(0);
  EXPECT_EQ(stream.Read(&byte, 1), 0);
  EXPECT_THROW(stream.Write("x", 1), EFOpenError);
}

}  // namespace
}  // namespace sp
