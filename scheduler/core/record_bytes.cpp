/*
 * Cuts a file image into fixed-size records for reading and builds such records for writing.
 */
#include "record_bytes.h"

#include <algorithm>
#include <cassert>
#include <cstring>

#include "gbk_text.h"

namespace kestrune {

// Rounds up: 129 bytes are two records, 128 one, none zero.
std::size_t RecordsPresent(std::span<const std::uint8_t> file) { return (file.size() + RecordSize - 1) / RecordSize; }

RecordReader::RecordReader(std::span<const std::uint8_t> file, std::size_t recordIndex) {
  const std::size_t start = recordIndex * RecordSize;
  if (recordIndex < file.size() / RecordSize) {
    bytes_ = file.data() + start;
    return;
  }
  padded_.fill(0);
  bytes_ = padded_.data();
  // Past the end the record stays all zero; going on would make the size subtraction below wrap
  // around.
  if (recordIndex >= RecordsPresent(file)) return;
  std::memcpy(padded_.data(), file.data() + start, file.size() - start);
}

void RecordWriter::Int32(std::int32_t value) {
  assert(position_ + 4 <= RecordSize);
  // Unsigned, so negative values shift out byte by byte, lowest first.
  auto bits = static_cast<std::uint32_t>(value);
  for (int i = 0; i < 4; ++i, bits >>= 8) bytes_[position_++] = static_cast<std::uint8_t>(bits & 0xFF);
}

void RecordWriter::AppendTo(std::vector<std::uint8_t>& file) const {
  file.insert(file.end(), bytes_, bytes_ + RecordSize);
}

}  // namespace kestrune
