/*
 * Checks the byte reader and writer and the list helpers built on them against hand-written byte
 * arrays. The first tests fix the variable-length integer form, seven bits to a byte, which string
 * lengths and list counts also use. Later tests build on it: scalars, strings, then counted lists
 * and the integer map. A read reports failure through its bool result and leaves a message in the
 * reader, and that failure carries over to later reads. The list tests share one table of reader
 * callbacks, so a single loop puts the same demands on each element type.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "game/data/BinaryReaderExtension.h"
#include "game/data/ByteStream.h"

namespace ashgrave {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Holds a number and its byte form. The first test uses the pair in both directions, the second
// only for decoding, because its bytes are not what the writer would produce.
struct SevenBitCase {
  int value;
  Bytes bytes;
};

TEST(SevenBitIntTest, EncodesAndDecodesTheTable) {
  // The low seven bits go first, and the high bit marks that another byte follows. 300 is 2 * 128
  // + 44, so it becomes 0x2C with the high bit set, 0xAC, then 0x02. Negative numbers go out as
  // their unsigned 32-bit pattern and so take five bytes.
  const SevenBitCase cases[] = {
      {0, {0x00}},
      {127, {0x7F}},
      {128, {0x80, 0x01}},
      {300, {0xAC, 0x02}},
      {-1, {0xFF, 0xFF, 0xFF, 0xFF, 0x0F}},
      {INT_MAX, {0xFF, 0xFF, 0xFF, 0xFF, 0x07}},
      {INT_MIN, {0x80, 0x80, 0x80, 0x80, 0x08}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    ByteWriter writer;
    writer.Write7BitEncodedInt(c.value);
    EXPECT_EQ(writer.Bytes(), c.bytes);

    ByteReader reader(c.bytes);
    // Starts from a number outside the table, so a read that reports success without storing a
    // result is noticed, even for the value 0.
    int read = 12345;
    ASSERT_TRUE(reader.Read7BitEncodedInt(read));
    EXPECT_EQ(read, c.value);
    EXPECT_EQ(reader.Remaining(), 0u);
  }
}

TEST(SevenBitIntTest, FifthByteKeepsOnlyItsLowFourBits) {
  // Four bytes supply 28 bits, which leaves room for four more in an int. 0x7F as fifth byte
  // therefore counts as 0x0F and gives -1, while 0x70 adds nothing and gives 0.
  const SevenBitCase cases[] = {
      {-1, {0xFF, 0xFF, 0xFF, 0xFF, 0x7F}},
      {1 << 28, {0x80, 0x80, 0x80, 0x80, 0x01}},
      {0, {0x80, 0x80, 0x80, 0x80, 0x70}},
  };
  for (const auto& c : cases) {
    ByteReader reader(c.bytes);
    int read = 0;
    ASSERT_TRUE(reader.Read7BitEncodedInt(read));
    EXPECT_EQ(read, c.value);
  }
}

TEST(SevenBitIntTest, SixthByteOrMissingByteFails) {
  // The fifth byte still has its high bit set, so the number is refused as malformed although a
  // sixth byte is there. The one-byte input below ends while a continuation is due, which is
  // reported as running out of data instead.
  const Bytes sixth = {0x80, 0x80, 0x80, 0x80, 0x80, 0x00};
  ByteReader reader(sixth);
  int read = 0;
  EXPECT_FALSE(reader.Read7BitEncodedInt(read));
  EXPECT_EQ(reader.Error(), "7 bit encoded int is invalid.");

  const Bytes cut = {0xAC};
  ByteReader short_reader(cut);
  EXPECT_FALSE(short_reader.Read7BitEncodedInt(read));
  EXPECT_EQ(short_reader.Error(), "Unable to read beyond the end of the row.");
}

TEST(ByteReaderTest, ScalarsAreLittleEndianAndAFailureSticks) {
  // Four bytes of float (0x3FC00000 is 1.5), four of int (0xFFFFFFFE is -2), two booleans and one
  // spare byte. The flags start out opposite to what the bytes hold, so both must really be
  // written.
  const Bytes bytes = {0x00, 0x00, 0xC0, 0x3F, 0xFE, 0xFF, 0xFF, 0xFF, 0x02, 0x00, 0x01};
  ByteReader reader(bytes);
  float f = 0;
  int i = 0;
  bool a = false, b = true;
  ASSERT_TRUE(reader.ReadSingle(f) && reader.ReadInt32(i) && reader.ReadBoolean(a) && reader.ReadBoolean(b));
  EXPECT_EQ(f, 1.5f);
  EXPECT_EQ(i, -2);
  EXPECT_TRUE(a);  // any byte but 0
  EXPECT_FALSE(b);

  EXPECT_FALSE(reader.ReadInt32(i));  // one byte left
  // The refused four-byte read consumed nothing: the position is still 4 + 4 + 1 + 1 = 10.
  EXPECT_EQ(reader.Position(), 10u);
  std::uint8_t last = 0;
  EXPECT_FALSE(reader.ReadByte(last));  // the byte is there, but the reader has failed
  EXPECT_EQ(reader.Error(), "Unable to read beyond the end of the row.");
}

TEST(ByteReaderTest, NaNAndInfinityBitsFail) {
  // NaN, +infinity, -infinity, a signalling NaN; then the largest finite float, which reads.
  const Bytes cases[] = {
      {0x00, 0x00, 0xC0, 0x7F}, {0x00, 0x00, 0x80, 0x7F}, {0x00, 0x00, 0x80, 0xFF}, {0x01, 0x00, 0x80, 0x7F}};
  // A float whose eight exponent bits are all set is NaN or an infinity, whatever its sign and
  // fraction. 0x7F7FFFFF has the lowest of those bits clear, which makes it the largest value that
  // still passes.
  for (const Bytes& bytes : cases) {
    ByteReader reader(bytes);
    float f = 0;
    EXPECT_FALSE(reader.ReadSingle(f));
    EXPECT_EQ(reader.Error(), "A float is NaN or an infinity.");
  }
  const Bytes largest = {0xFF, 0xFF, 0x7F, 0x7F};
  ByteReader reader(largest);
  float f = 0;
  EXPECT_TRUE(reader.ReadSingle(f));
  EXPECT_EQ(f, std::numeric_limits<float>::max());
}

TEST(ByteReaderTest, StringLengthIsCheckedAgainstTheBytesLeft) {
  const Bytes good = {0x03, 'a', 'b', 'c'};
  ByteReader reader(good);
  std::string s;
  ASSERT_TRUE(reader.ReadString(s));
  EXPECT_EQ(s, "abc");

  // Only the length prefix is at fault in these cases. Each must be refused with the length
  // message rather than the general end-of-data one, which shows that the prefix is checked before
  // the characters are read.
  const Bytes cases[] = {
      {0x0A, 'a', 'b'},                     // 10 bytes announced, 2 left
      {0xFF, 0xFF, 0xFF, 0xFF, 0x07, 'a'},  // the largest length
      {0xFF, 0xFF, 0xFF, 0xFF, 0x0F, 'a'},  // negative
  };
  for (const auto& bytes : cases) {
    ByteReader bad(bytes);
    EXPECT_FALSE(bad.ReadString(s));
    EXPECT_NE(bad.Error().find("String length"), std::string::npos) << bad.Error();
  }
}

// Every list reader, to be fed a count and then too few bytes.
struct ListReader {
  // The name labels failures in the loops below, since the callbacks cannot be told apart
  // otherwise.
  const char* name;
  std::function<bool(ByteReader&)> read;
  // The fewest bytes one element can take: 1 for a variable-length int or an empty string, 2 for a
  // map item made of two such ints, and the full fixed size for floats and vectors.
  int minBytesEach;
};

std::vector<ListReader> ListReaders() {
  namespace R = BinaryReaderExtension;
  return {
      {"floats",
       [](ByteReader& r) {
         // Each callback owns its output and answers true only if the read succeeded and left it
         // empty, so one signature covers all element types.
         std::vector<float> v;
         return R::ReadSingleArray(r, v) && v.empty();
       },
       4},
      {"ints",
       [](ByteReader& r) {
         std::vector<int> v;
         return R::ReadInt32Array(r, v) && v.empty();
       },
       1},
      {"strings",
       [](ByteReader& r) {
         std::vector<std::string> v;
         return R::ReadStringArray(r, v) && v.empty();
       },
       1},
      {"int2s",
       [](ByteReader& r) {
         std::vector<Int2> v;
         return R::ReadVector2IntArray(r, v) && v.empty();
       },
       8},
      {"float2s",
       [](ByteReader& r) {
         std::vector<eng::Vector2> v;
         return R::ReadVector2Array(r, v) && v.empty();
       },
       8},
      {"float3s",
       [](ByteReader& r) {
         std::vector<eng::Vector3> v;
         return R::ReadVector3Array(r, v) && v.empty();
       },
       12},
      {"map",
       [](ByteReader& r) {
         IntMap m;
         return R::ReadInt32Int32Dictionary(r, m) && m.empty();
       },
       2},
  };
}

TEST(BinaryListTest, CountZeroGivesAnEmptyList) {
  for (const auto& list : ListReaders()) {
    SCOPED_TRACE(list.name);
    const Bytes bytes = {0x00};
    ByteReader reader(bytes);
    EXPECT_TRUE(list.read(reader));
    EXPECT_EQ(reader.Remaining(), 0u);
  }
}

TEST(BinaryListTest, CountBeyondTheBytesLeftFailsBeforeReading) {
  for (const auto& list : ListReaders()) {
    SCOPED_TRACE(list.name);
    // Two elements announced, one byte short of them.
    Bytes bytes = {0x02};
    // One count byte plus one less than two elements need. For floats that is 1 + 7 bytes where
    // the elements alone want 8; for ints it is a single byte after the count.
    bytes.resize(1 + 2 * list.minBytesEach - 1, 0);
    ByteReader reader(bytes);
    EXPECT_FALSE(list.read(reader));
    EXPECT_NE(reader.Error().find("Count 2"), std::string::npos) << reader.Error();

    // A huge or negative count must not size anything.
    for (Bytes huge : {Bytes{0xFF, 0xFF, 0xFF, 0xFF, 0x07, 0x00}, Bytes{0xFF, 0xFF, 0xFF, 0xFF, 0x0F}}) {
      // The counts here are INT_MAX and -1. If either were used to reserve memory before being
      // compared with the bytes left, the test would fail by exception or exhaustion rather than
      // by a plain false.
      ByteReader r(huge);
      EXPECT_FALSE(list.read(r));
    }
  }
}

TEST(BinaryListTest, ReadsElementsInTheirEncodings) {
  namespace R = BinaryReaderExtension;
  // The four lists lie back to back in one buffer, so a reader that takes a byte too many or too
  // few spoils the next list or the final remaining count.
  const Bytes bytes = {
      0x02, 0x01, 0xAC, 0x02,                                // ints 1, 300
      0x01, 0x01, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF,  // int2s (1, -1), 4-byte integers
      0x02, 0x01, 'a',  0x00,                                // strings "a", ""
      0x01, 0x00, 0x00, 0x80, 0x3F, 0x00, 0x00, 0x00, 0xC0,  // float2s (1, -2)
  };
  ByteReader reader(bytes);
  std::vector<int> ints;
  std::vector<Int2> int2s;
  std::vector<std::string> strings;
  std::vector<eng::Vector2> float2s;
  ASSERT_TRUE(R::ReadInt32Array(reader, ints) && R::ReadVector2IntArray(reader, int2s) &&
              R::ReadStringArray(reader, strings) && R::ReadVector2Array(reader, float2s));
  EXPECT_EQ(ints, (std::vector<int>{1, 300}));
  EXPECT_EQ(int2s, (std::vector<Int2>{{1, -1}}));
  EXPECT_EQ(strings, (std::vector<std::string>{"a", ""}));
  EXPECT_EQ(float2s, (std::vector<eng::Vector2>{{1, -2}}));
  EXPECT_EQ(reader.Remaining(), 0u);
}

TEST(BinaryListTest, MapKeepsItemOrderAndRefusesARepeatedKey) {
  namespace R = BinaryReaderExtension;
  // Two items, 4 to 5 and 2 to 100. Key 4 comes before key 2, so a container sorted by key would
  // fail both the item comparison and the write back to identical bytes.
  const Bytes good = {0x02, 0x04, 0x05, 0x02, 0x64};
  ByteReader reader(good);
  IntMap map;
  ASSERT_TRUE(R::ReadInt32Int32Dictionary(reader, map));
  EXPECT_EQ(map.Items(), (std::vector<IntMap::Item>{{4, 5}, {2, 100}}));
  EXPECT_EQ(map.Find(2), 100);
  EXPECT_FALSE(map.Find(3).has_value());

  ByteWriter writer;
  BinaryWriterExtension::WriteInt32Int32Dictionary(writer, map);
  EXPECT_EQ(writer.Bytes(), good);

  // Key 2 appears with two different values, 100 and 5. The read fails instead of letting either
  // one win.
  const Bytes repeated = {0x02, 0x02, 0x64, 0x02, 0x05};
  ByteReader bad(repeated);
  EXPECT_FALSE(R::ReadInt32Int32Dictionary(bad, map));
  EXPECT_EQ(bad.Error(), "Map key '2' is repeated.");
}

}  // namespace
}  // namespace ashgrave
