#pragma once
// Reading and writing the binary table form. The reader is bounded by its span and never reads
// past it: a failed read records its message, and every later read fails too, so a row decoder
// can read all its columns and check once at the end.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace ashgrave {

class ByteReader {
 public:
  explicit ByteReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

  std::size_t Position() const { return pos_; }
  std::size_t Remaining() const { return bytes_.size() - pos_; }
  bool Ok() const { return !failed_; }
  const std::string& Error() const { return error_; }
  // Keeps the first message; answers false so that callers can `return reader.Fail(...)`.
  bool Fail(std::string message);

  bool ReadByte(std::uint8_t& out);
  // The value's 32 bits in groups of 7, lowest first; at most five bytes.
  bool Read7BitEncodedInt(int& out);
  bool ReadInt32(int& out);           // 4 bytes, little-endian
  bool ReadSingle(float& out);        // IEEE 754 single, little-endian; NaN and infinities fail
  bool ReadBoolean(bool& out);        // any byte but 0 is true
  bool ReadString(std::string& out);  // 7-bit byte length, then UTF-8
  // A 7-bit element count, refused when `minBytesEach` bytes per element would not fit in what is
  // left, so no list is ever sized from an unchecked count.
  bool ReadCount(int& out, std::size_t minBytesEach);

 private:
  std::span<const std::uint8_t> bytes_;
  std::size_t pos_ = 0;
  bool failed_ = false;
  std::string error_;
};

class ByteWriter {
 public:
  void WriteByte(std::uint8_t v) { bytes_.push_back(v); }
  void Write7BitEncodedInt(int v);
  void WriteInt32(int v);
  void WriteSingle(float v);
  void WriteBoolean(bool v) { WriteByte(v ? 1 : 0); }
  void WriteString(std::string_view v);
  void WriteBytes(std::span<const std::uint8_t> v) { bytes_.insert(bytes_.end(), v.begin(), v.end()); }

  const std::vector<std::uint8_t>& Bytes() const { return bytes_; }
  std::vector<std::uint8_t> Take() { return std::move(bytes_); }

 private:
  std::vector<std::uint8_t> bytes_;
};

}  // namespace ashgrave
