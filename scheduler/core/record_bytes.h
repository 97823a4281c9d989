#pragma once
// Fixed 128-byte records as both scheduler files use them: little-endian integers and
// texts of a 16-bit byte length followed by the bytes, packed, the rest zero.
#include <array>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "gbk_text.h"

namespace kestrune {

inline constexpr std::size_t RecordSize = 128;

// Number of records the file holds, counting a last one cut short.
std::size_t RecordsPresent(std::span<const std::uint8_t> file);

// Reads one record of a file. A record cut short by the end of the file reads as if
// padded with zero bytes. Once a value runs past the end of the record, it and every
// later value of the record read as missing: the record is damaged from there on.
class RecordReader {
 public:
  RecordReader(std::span<const std::uint8_t> file, std::size_t recordIndex);
  RecordReader(const RecordReader&) = delete;
  RecordReader& operator=(const RecordReader&) = delete;

  std::optional<std::int16_t> Int16();
  std::optional<std::int32_t> Int32();
  // The raw (GBK) bytes of a length-prefixed text.
  std::optional<std::string_view> Text();

 private:
  bool Take(std::size_t count);

  // A whole record is read where it lies in the file; only one cut short is copied and padded.
  const std::uint8_t* bytes_;
  std::array<std::uint8_t, RecordSize> padded_;
  std::size_t position_ = 0;
  bool damaged_ = false;
};

// Inline: loading reads every field of every task through these.
inline bool RecordReader::Take(std::size_t count) {
  if (damaged_ || count > RecordSize - position_) {
    damaged_ = true;
    return false;
  }
  return true;
}

inline std::optional<std::int16_t> RecordReader::Int16() {
  if (!Take(2)) return std::nullopt;
  const auto value = static_cast<std::uint16_t>(bytes_[position_] | bytes_[position_ + 1] << 8);
  position_ += 2;
  return static_cast<std::int16_t>(value);
}

inline std::optional<std::int32_t> RecordReader::Int32() {
  if (!Take(4)) return std::nullopt;
  std::uint32_t value = 0;
  for (int i = 3; i >= 0; --i) value = value << 8 | bytes_[position_ + static_cast<std::size_t>(i)];
  position_ += 4;
  return static_cast<std::int32_t>(value);
}

inline std::optional<std::string_view> RecordReader::Text() {
  const auto length = Int16();
  if (!length) return std::nullopt;
  const std::size_t count = static_cast<std::uint16_t>(*length);
  if (!Take(count)) return std::nullopt;
  std::string_view text(reinterpret_cast<const char*>(bytes_) + position_, count);
  position_ += count;
  return text;
}

// Builds one record and appends it, zero-padded, to a file image.
class RecordWriter {
 public:
  RecordWriter() = default;
  // Writes straight into the next RecordSize bytes of a file image, which must be zero.
  explicit RecordWriter(std::uint8_t* record) : bytes_(record) {}
  RecordWriter(const RecordWriter&) = delete;
  RecordWriter& operator=(const RecordWriter&) = delete;

  void Int16(std::int16_t value);
  void Int32(std::int32_t value);
  // A text longer than the room left in the record is shortened to fit, on a character
  // boundary, so the record and every record after it stay readable; with no room left
  // for its length, the text is left out.
  void Text(std::string_view gbk);
  void AppendTo(std::vector<std::uint8_t>& file) const;

 private:
  std::array<std::uint8_t, RecordSize> own_{};
  std::uint8_t* bytes_ = own_.data();
  std::size_t position_ = 0;
};

// Inline with their short copy: saving writes every field of every task through these.
inline void RecordWriter::Int16(std::int16_t value) {
  assert(position_ + 2 <= RecordSize);
  const auto bits = static_cast<std::uint16_t>(value);
  bytes_[position_++] = static_cast<std::uint8_t>(bits & 0xFF);
  bytes_[position_++] = static_cast<std::uint8_t>(bits >> 8);
}

// Every stored name is short: up to 16 bytes go in two overlapping fixed-size moves, with
// no call and no loop beyond three bytes.
inline void CopyShortText(std::uint8_t* to, const char* from, std::size_t length) {
  const auto move = [to, from](std::size_t at, auto word) {
    std::memcpy(&word, from + at, sizeof word);
    std::memcpy(to + at, &word, sizeof word);
  };
  if (length > 16) {
    std::memcpy(to, from, length);
  } else if (length >= 8) {
    move(0, std::uint64_t{});
    move(length - 8, std::uint64_t{});
  } else if (length >= 4) {
    move(0, std::uint32_t{});
    move(length - 4, std::uint32_t{});
  } else {
    for (std::size_t i = 0; i < length; ++i) to[i] = static_cast<std::uint8_t>(from[i]);
  }
}

inline void RecordWriter::Text(std::string_view gbk) {
  // An earlier text of a damaged record read back in full can leave no room even for
  // the length; the text is then left out, as the reader finds it missing too.
  if (RecordSize - position_ < 2) return;
  const std::size_t length = GbkPrefixLength(gbk, RecordSize - position_ - 2);
  Int16(static_cast<std::int16_t>(length));
  CopyShortText(bytes_ + position_, gbk.data(), length);
  position_ += length;
}

}  // namespace kestrune
