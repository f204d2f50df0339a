/*
 * Tests the variant stream converter, which writes a value as a 32-bit tag followed by its
 * payload, mostly length-prefixed text, and reads it back. Encode and Decode each wrap one write
 * or one read of a value named "V" through a memory stream. The cases compare exact bytes built
 * with Int32 and Block, check round trips and the kinds that come back, and check how floats and
 * dates follow the global FormatSettings. They also cover inputs that must throw and nesting
 * depth. The last two tests check the growable memory stream's capacity steps and its zero fill.
 */
#include <gtest/gtest.h>

#include <string>

#include "hostlink/fastmemorystream.h"
#include "hostlink/variantstream.h"
#include "platform/errors.h"
#include "support/formatting.h"
#include "support/text1252.h"
#include "wirebytes.h"

namespace sp {
namespace {

using testing::Int32;
using testing::Block;


// The expected byte strings never contain "V", so the name passed here does not reach the output.
std::string Encode(const TVariant& value) {
  TMemoryStream stream;
  TVariant2StreamConverter(stream).WriteVariant("V", value);
  return stream.Bytes();
}

TVariant Decode(const std::string& bytes) {
  TMemoryStream stream(bytes);
  return TVariant2StreamConverter(stream).ReadVariant("V");
}

struct EncodingCase {
  const char* what;
  TVariant value;
  std::string bytes;
};

TEST(VariantStream, EncodesEachKindByteExact) {
  // Resets the global settings to their defaults. As the expected texts show, these use a comma as
  // decimal separator and day.month.year dates.
  FormatSettings() = TFormatSettings();
  TDateTime date = 0;
  ASSERT_TRUE(EncodeDate(2024, 3, 5, date));
  TDateTime time = 0;
  ASSERT_TRUE(EncodeTime(13, 4, 5, 0, time));
  // Scalars are a tag and their text, for example 3 and "5000". An array tag is 0x2000 plus the
  // element tag, followed by the dimension count, the low bound, the high bound and then the
  // elements. Bounds 1..2 hold two integers, each written with tag 3 and its text. A byte array
  // (0x2011) carries its raw bytes after the bounds, and an empty array has high = low - 1, here 0
  // and -1.
  const EncodingCase cases[] = {
      {"empty 8-bit string", TVariant(std::string()), Int32(256) + Int32(0)},
      {"32-bit integer 5000", TVariant(5000), Int32(3) + Block("5000")},
      {"empty", TVariant(), Int32(0)},
      {"null", TVariant::Null(), Int32(1)},
      {"16-bit integer", TVariant::Integer(kVarSmallint, -12), Int32(2) + Block("-12")},
      {"one and a half, German", TVariant::Float(kVarDouble, 1.5), Int32(5) + Block("1,5")},
      {"currency", TVariant::Float(kVarCurrency, 12.25), Int32(6) + Block("12,25")},
      {"date only", TVariant::Date(date), Int32(7) + Block("05.03.2024")},
      {"date and time", TVariant::Date(date + time), Int32(7) + Block("05.03.2024 13:04:05")},
      {"boolean", TVariant::Boolean(true), Int32(11) + Block("True")},
      {"UTF-16 text", TVariant::WideText(u"Gr\u00fc\u00dfe"), Int32(8) + Block(Ansi("Grüße"))},
      {"byte array 0..2", TVariant::ByteArray(0, std::string("\x01\x00\xff", 3)),
       Int32(0x2011) + Int32(1) + Int32(0) + Int32(2) + std::string("\x01\x00\xff", 3)},
      {"array of integers", TVariant::Array(kVarInteger, 1, {TVariant(7), TVariant(-8)}),
       Int32(0x2003) + Int32(1) + Int32(1) + Int32(2) + Int32(3) + Block("7") + Int32(3) + Block("-8")},
      {"empty array", TVariant::Array(kVarVariant, 0, {}), Int32(0x200C) + Int32(1) + Int32(0) + Int32(-1)},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Encode(c.value), c.bytes) << c.what;
  }
}

// Reading maps some kinds onto others. Single floats and currency come back as double, and arrays
// of any element kind come back as arrays of variants, nested ones included. Bounds, 64-bit values
// and text with any byte survive unchanged.
TEST(VariantStream, ReadsBackWithTheDocumentedKinds) {
  FormatSettings() = TFormatSettings();
  struct Case {
    const char* what;
    TVariant written;
    TVariant expected;
  };
  const Case cases[] = {
      {"32-bit float comes back as 64-bit", TVariant::Float(kVarSingle, 0.5), TVariant::Float(kVarDouble, 0.5)},
      {"currency comes back as 64-bit", TVariant::Float(kVarCurrency, 2.75), TVariant::Float(kVarDouble, 2.75)},
      {"16-bit integer", TVariant::Integer(kVarSmallint, 300), TVariant::Integer(kVarSmallint, 300)},
      {"64-bit integer", TVariant::Integer(kVarInt64, -9000000000), TVariant::Integer(kVarInt64, -9000000000)},
      {"unsigned 64-bit", TVariant::UInt64(18446744073709551615u), TVariant::UInt64(18446744073709551615u)},
      {"8-bit text with every byte", TVariant(std::string("\x00\x08<>\xff", 5)), TVariant(std::string("\x00\x08<>\xff", 5))},
      {"boolean false", TVariant::Boolean(false), TVariant::Boolean(false)},
      {"byte array keeps bounds", TVariant::ByteArray(5, "abc"), TVariant::ByteArray(5, "abc")},
      {"array of integers becomes array of variants",
       TVariant::Array(kVarInteger, -1, {TVariant(1), TVariant(2)}),
       TVariant::Array(kVarVariant, -1, {TVariant(1), TVariant(2)})},
      {"nested arrays",
       TVariant::Array(kVarVariant, 0, {TVariant("a"), TVariant::Array(kVarString, 3, {TVariant("b")})}),
       TVariant::Array(kVarVariant, 0, {TVariant("a"), TVariant::Array(kVarVariant, 3, {TVariant("b")})})},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Decode(Encode(c.written)), c.expected) << c.what;
  }
}

// A changed separator and date format change both the written text and what is read back. After
// the reset, "0,125" parses as 0.125 again.
TEST(VariantStream, FloatsAndDatesFollowTheRegionalSettings) {
  FormatSettings() = TFormatSettings();
  FormatSettings().DecimalSeparator = '.';
  FormatSettings().DateSeparator = '/';
  FormatSettings().ShortDateFormat = "yyyy/mm/dd";
  TDateTime date = 0;
  ASSERT_TRUE(EncodeDate(2023, 12, 31, date));
  EXPECT_EQ(Encode(TVariant::Float(kVarDouble, 1.5)), Int32(5) + Block("1.5"));
  EXPECT_EQ(Encode(TVariant::Date(date)), Int32(7) + Block("2023/12/31"));
  EXPECT_EQ(Decode(Encode(TVariant::Date(date))), TVariant::Date(date));
  FormatSettings() = TFormatSettings();
  EXPECT_EQ(Decode(Int32(5) + Block("0,125")), TVariant::Float(kVarDouble, 0.125));
}

// A character with no form in the code page becomes '?' on the way, while the value keeps its
// UTF-16 kind.
TEST(VariantStream, TextOutsideTheCodePageLosesItsCharacters) {
  const TVariant back = Decode(Encode(TVariant::WideText(u"a\u4e2db")));
  EXPECT_EQ(back.Tag(), kVarOleStr);
  EXPECT_EQ(back.AsWideText(), u"a?b");
}

// Each input must throw: lengths and counts beyond the remaining bytes, reversed bounds, any
// dimension count other than one, text that is no number or out of range for its tag, and an
// unsupported tag. Two worked numbers: 40000 exceeds the 16-bit maximum of 32767, and INT32_MAX -
// INT32_MIN + 1 = 4294967296 elements do not fit in 32 bits.
TEST(VariantStream, HostileInputFailsBeforeAllocating) {
  struct Case {
    const char* what;
    std::string bytes;
  };
  const Case cases[] = {
      {"short tag", std::string("\x03\x00", 2)},
      {"text length beyond the end", Int32(256) + Int32(1000) + "abc"},
      {"negative text length", Int32(256) + Int32(-1)},
      {"byte array larger than the rest", Int32(0x2011) + Int32(1) + Int32(0) + Int32(2000000000)},
      {"element count larger than the rest", Int32(0x200C) + Int32(1) + Int32(0) + Int32(1000)},
      {"high below low - 1", Int32(0x200C) + Int32(1) + Int32(5) + Int32(3)},
      {"full int32 range", Int32(0x200C) + Int32(1) + Int32(INT32_MIN) + Int32(INT32_MAX)},
      {"two dimensions", Int32(0x200C) + Int32(2) + Int32(0) + Int32(0) + Int32(0)},
      {"two-dimensional byte array", Int32(0x2011) + Int32(2) + Int32(0) + Int32(0)},
      {"integer tag with text", Int32(3) + Block("12a")},
      {"16-bit integer out of range", Int32(2) + Block("40000")},
      {"unsupported scalar tag", Int32(9) + Block("x")},
      {"float that is no number", Int32(5) + Block("abc")},
  };
  for (const auto& c : cases) {
    EXPECT_THROW(Decode(c.bytes), Exception) << c.what;
  }
}

// A dimension count of 2 for an array and of 0 for a byte array each throw with a message that
// names the reading function.
TEST(VariantStream, DimensionErrorsUseTheirTexts) {
  try {
    Decode(Int32(0x200C) + Int32(2) + Int32(0) + Int32(0));
    FAIL();
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), "ReadVariantArray only supports one dimension.");
  }
  try {
    Decode(Int32(0x2011) + Int32(0) + Int32(0) + Int32(0));
    FAIL();
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), "ReadVariantByteArray only supports one dimension.");
  }
}

// Each level is an array of bounds 0..0 whose single element is the next level, and the innermost
// value is empty. 200 levels throw a read error, while 10 levels decode.
TEST(VariantStream, DeepNestingIsRefused) {
  std::string bytes;
  for (int i = 0; i < 200; ++i) bytes += Int32(0x200C) + Int32(1) + Int32(0) + Int32(0);
  bytes += Int32(0);
  EXPECT_THROW(Decode(bytes), EReadError);
  std::string allowed;
  for (int i = 0; i < 10; ++i) allowed += Int32(0x200C) + Int32(1) + Int32(0) + Int32(0);
  allowed += Int32(0);
  EXPECT_TRUE(Decode(allowed).IsArray());
}

// Each growth step leaves spare room beyond what is needed. The spare is 2 after the 4-byte
// capacity and 4 after the 8-byte one, and a full MiB once the capacity has passed 1 MiB. Size
// always counts only the written bytes.
TEST(FastMemoryStream, GrowsByHalfThenByOneMebibyte) {
  TFastMemoryStream stream;
  stream.WriteBuffer("abcd", 4);
  EXPECT_EQ(stream.Capacity(), 4);
  stream.WriteBuffer("ef", 2);
  EXPECT_EQ(stream.Capacity(), 6 + 2);
  const std::string big(1 << 20, 'x');
  stream.WriteBuffer(big.data(), static_cast<int64_t>(big.size()));
  EXPECT_EQ(stream.Capacity(), 6 + (1 << 20) + 4);
  stream.WriteBuffer(big.data(), static_cast<int64_t>(big.size()));
  EXPECT_EQ(stream.Capacity(), 6 + 2 * (1 << 20) + (1 << 20));
  EXPECT_EQ(stream.Size(), 6 + 2 * (1 << 20));
  EXPECT_EQ(std::string(stream.Memory(), 6), "abcdef");
  stream.SetPosition(2);
  char two[2];
  stream.ReadBuffer(two, 2);
  EXPECT_EQ(std::string(two, 2), "cd");
}

// Writing at position 3 of an empty stream fills bytes 0..2 with zeros. Shrinking the size to 2
// pulls the position back to the new end.
TEST(FastMemoryStream, WritingPastTheEndFillsWithZeros) {
  TFastMemoryStream stream;
  stream.SetPosition(3);
  stream.WriteBuffer("z", 1);
  EXPECT_EQ(std::string(stream.Memory(), 4), std::string("\0\0\0z", 4));
  stream.SetSize(2);
  EXPECT_EQ(stream.Size(), 2);
  EXPECT_EQ(stream.Position(), 2);
}

}  // namespace
}  // namespace sp
