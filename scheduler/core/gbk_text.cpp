#include "scheduler/core/gbk_text.h"

namespace kestrune {
namespace {

constexpr std::size_t kCacheLimit = 4096;

bool IsAscii(std::string_view text) {
  for (char c : text) {
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  }
  return true;
}

}  // namespace

std::string GbkCodec::ToUtf8(std::string_view gbk) {
  if (IsAscii(gbk)) return std::string(gbk);
  if (const auto found = toUtf8Cache_.find(gbk); found != toUtf8Cache_.end()) return found->second;
  std::string utf8 = ConvertToUtf8(gbk);
  if (toUtf8Cache_.size() < kCacheLimit) toUtf8Cache_.emplace(gbk, utf8);
  return utf8;
}

std::string GbkCodec::ToGbk(std::string_view utf8) {
  if (IsAscii(utf8)) return std::string(utf8);
  if (const auto found = toGbkCache_.find(utf8); found != toGbkCache_.end()) return found->second;
  std::string gbk = ConvertToGbk(utf8);
  if (toGbkCache_.size() < kCacheLimit) toGbkCache_.emplace(utf8, gbk);
  return gbk;
}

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
