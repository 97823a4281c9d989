#include "scheduler/core/gbk_text.h"

namespace kestrune {

std::string GbkToUtf8(std::string_view gbk) {
  GbkCodec codec;
  return codec.ToUtf8(gbk);
}

std::string Utf8ToGbk(std::string_view utf8) {
  GbkCodec codec;
  return codec.ToGbk(utf8);
}

std::size_t GbkPrefixLength(std::string_view gbk, std::size_t maxBytes) {
  std::size_t length = 0;
  while (length < gbk.size()) {
    const auto lead = static_cast<unsigned char>(gbk[length]);
    const std::size_t width = lead >= 0x81 && lead <= 0xFE && length + 1 < gbk.size() ? 2 : 1;
    if (length + width > maxBytes) break;
    length += width;
  }
  return length;
}

}  // namespace kestrune
