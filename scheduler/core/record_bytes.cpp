#include "scheduler/core/record_bytes.h"

#include <algorithm>
#include <cassert>
#include <cstring>

#include "scheduler/core/gbk_text.h"

namespace kestrune {

std::size_t RecordsPresent(std::span<const std::uint8_t> file) {
  return (file.size() + RecordSize - 1) / RecordSize;
}

RecordReader::RecordReader(std::span<const std::uint8_t> file, std::size_t recordIndex) {
  const std::size_t start = recordIndex * RecordSize;
  if (recordIndex < file.size() / RecordSize) {
    bytes_ = file.data() + start;
    return;
  }
  padded_.fill(0);
  bytes_ = padded_.data();
  if (recordIndex >= RecordsPresent(file)) return;
  std::memcpy(padded_.data(), file.data() + start, file.size() - start);
}

bool RecordReader::Take(std::size_t count) {
  if (damaged_ || count > RecordSize - position_) {
    damaged_ = true;
    return false;
  }
  return true;
}

std::optional<std::int16_t> RecordReader::Int16() {
  if (!Take(2)) return std::nullopt;
  const auto value = static_cast<std::uint16_t>(bytes_[position_] | bytes_[position_ + 1] << 8);
  position_ += 2;
  return static_cast<std::int16_t>(value);
}

std::optional<std::int32_t> RecordReader::Int32() {
  if (!Take(4)) return std::nullopt;
  std::uint32_t value = 0;
  for (int i = 3; i >= 0; --i) value = value << 8 | bytes_[position_ + static_cast<std::size_t>(i)];
  position_ += 4;
  return static_cast<std::int32_t>(value);
}

std::optional<std::string_view> RecordReader::Text() {
  const auto length = Int16();
  if (!length) return std::nullopt;
  const std::size_t count = static_cast<std::uint16_t>(*length);
  if (!Take(count)) return std::nullopt;
  std::string_view text(reinterpret_cast<const char*>(bytes_) + position_, count);
  position_ += count;
  return text;
}

void RecordWriter::Int16(std::int16_t value) {
  assert(position_ + 2 <= RecordSize);
  const auto bits = static_cast<std::uint16_t>(value);
  bytes_[position_++] = static_cast<std::uint8_t>(bits & 0xFF);
  bytes_[position_++] = static_cast<std::uint8_t>(bits >> 8);
}

void RecordWriter::Int32(std::int32_t value) {
  assert(position_ + 4 <= RecordSize);
  auto bits = static_cast<std::uint32_t>(value);
  for (int i = 0; i < 4; ++i, bits >>= 8) bytes_[position_++] = static_cast<std::uint8_t>(bits & 0xFF);
}

void RecordWriter::Text(std::string_view gbk) {
  // An earlier text of a damaged record read back in full can leave no room even for
  // the length; the text is then left out, as the reader finds it missing too.
  if (RecordSize - position_ < 2) return;
  const std::size_t length = GbkPrefixLength(gbk, RecordSize - position_ - 2);
  Int16(static_cast<std::int16_t>(length));
  std::memcpy(bytes_ + position_, gbk.data(), length);
  position_ += length;
}

void RecordWriter::AppendTo(std::vector<std::uint8_t>& file) const {
  file.insert(file.end(), bytes_, bytes_ + RecordSize);
}

}  // namespace kestrune
