/*
 * Reads and writes primitive values in little-endian order. The reader moves pos_ forward through
 * bytes_, and the first failure is sticky: later reads return false without advancing, so callers
 * can chain reads and check once. The larger reads build on ReadByte and ReadInt32, and the writer
 * appends the matching forms.
 */
#include "game/data/ByteStream.h"

#include <bit>
#include <cmath>
#include <cstring>

#include "engine/Format.h"

namespace ashgrave {

// Keeps the first message, the one nearest the cause, and returns false so that callers can return
// its result directly.
bool ByteReader::Fail(std::string message) {
  if (!failed_) {
    failed_ = true;
    error_ = std::move(message);
  }
  return false;
}

bool ByteReader::ReadByte(std::uint8_t& out) {
  if (failed_) return false;
  if (pos_ >= bytes_.size()) return Fail("Unable to read beyond the end of the row.");
  out = bytes_[pos_++];
  return true;
}

bool ByteReader::Read7BitEncodedInt(int& out) {
  std::uint32_t value = 0;
  // Five groups of 7 bits at most, lowest first: AC 02 gives 44 + (2 << 7) = 300. A fifth byte
  // that still has its high bit set fails.
  for (int shift = 0; shift < 35; shift += 7) {
    std::uint8_t b = 0;
    if (!ReadByte(b)) return false;
    // The fifth group is shifted by 28, so only its low four bits stay in the 32-bit value.
    value |= static_cast<std::uint32_t>(b & 0x7F) << shift;
    if ((b & 0x80) == 0) {
      out = static_cast<int>(value);
      return true;
    }
  }
  return Fail("7 bit encoded int is invalid.");
}

bool ByteReader::ReadInt32(int& out) {
  if (failed_) return false;
  // Checked for all four bytes up front, so a short read consumes nothing.
  if (Remaining() < 4) return Fail("Unable to read beyond the end of the row.");
  std::uint32_t v = 0;
  for (int i = 0; i < 4; ++i) v |= static_cast<std::uint32_t>(bytes_[pos_ + i]) << (8 * i);
  pos_ += 4;
  out = static_cast<int>(v);
  return true;
}

bool ByteReader::ReadSingle(float& out) {
  int bits = 0;
  if (!ReadInt32(bits)) return false;
  // Assigned before the check, so out holds the rejected value on failure.
  out = std::bit_cast<float>(bits);
  // No column means NaN or an infinity; such bits are a damaged or forged file.
  if (!std::isfinite(out)) return Fail("A float is NaN or an infinity.");
  return true;
}

bool ByteReader::ReadBoolean(bool& out) {
  std::uint8_t b = 0;
  if (!ReadByte(b)) return false;
  out = b != 0;
  return true;
}

bool ByteReader::ReadString(std::string& out) {
  int length = 0;
  if (!Read7BitEncodedInt(length)) return false;
  // Tested before the cast, which would turn -1 into a huge size. The length counts bytes, not
  // characters.
  if (length < 0) return Fail(eng::Format("String length {0} is negative.", length));
  if (static_cast<std::size_t>(length) > Remaining())
    return Fail(eng::Format("String length {0} is larger than the {1} bytes left.", length, Remaining()));
  out.assign(reinterpret_cast<const char*>(bytes_.data() + pos_), static_cast<std::size_t>(length));
  pos_ += static_cast<std::size_t>(length);
  return true;
}

bool ByteReader::ReadCount(int& out, std::size_t minBytesEach) {
  int count = 0;
  if (!Read7BitEncodedInt(count)) return false;
  if (count < 0) return Fail(eng::Format("Count {0} is negative.", count));
  // Dividing avoids the overflow a product could have. With 400 bytes left and 8 per element, 50
  // passes and 51 fails. minBytesEach must not be zero.
  if (static_cast<std::size_t>(count) > Remaining() / minBytesEach)
    return Fail(eng::Format("Count {0} needs at least {1} bytes but only {2} are left.", count,
                            static_cast<std::size_t>(count) * minBytesEach, Remaining()));
  out = count;
  return true;
}

void ByteWriter::Write7BitEncodedInt(int v) {
  // Unsigned, so the shift brings in zeros and the loop ends: 300 becomes AC 02, and -1 becomes FF
  // FF FF FF 0F.
  auto value = static_cast<std::uint32_t>(v);
  while (value >= 0x80) {
    WriteByte(static_cast<std::uint8_t>(value | 0x80));
    value >>= 7;
  }
  WriteByte(static_cast<std::uint8_t>(value));
}

void ByteWriter::WriteInt32(int v) {
  auto value = static_cast<std::uint32_t>(v);
  for (int i = 0; i < 4; ++i) WriteByte(static_cast<std::uint8_t>(value >> (8 * i)));
}

// Any bits are written, but ReadSingle refuses NaN and infinities, so callers must pass finite
// values.
void ByteWriter::WriteSingle(float v) { WriteInt32(std::bit_cast<int>(v)); }

void ByteWriter::WriteString(std::string_view v) {
  Write7BitEncodedInt(static_cast<int>(v.size()));
  bytes_.insert(bytes_.end(), v.begin(), v.end());
}

}  // namespace ashgrave
