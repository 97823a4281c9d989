#include "gbk_text.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace kestrune {
namespace {

constexpr std::size_t kCacheLimit = 4096;

bool IsAscii(std::string_view text) {
  // Eight bytes at a time: loading and saving ask this of every stored text.
  std::size_t at = 0;
  std::uint64_t high = 0;
  for (; at + 8 <= text.size(); at += 8) {
    std::uint64_t word;
    std::memcpy(&word, text.data() + at, 8);
    high |= word;
  }
  if (at < text.size() && text.size() >= 8) {
    std::uint64_t word;  // the last eight bytes, overlapping some already seen
    std::memcpy(&word, text.data() + text.size() - 8, 8);
    high |= word;
  } else {
    for (; at < text.size(); ++at) high |= static_cast<unsigned char>(text[at]);
  }
  return (high & 0x8080808080808080ull) == 0;
}

// The slot of a text among GbkCodec's recent ones: its length and its first and last four
// bytes (which tell the weekday names apart), mixed; fixed-size loads, as every stored text
// that is not plain ASCII comes here.
std::size_t RecentSlotOf(std::string_view text) {
  std::uint32_t first = 0;
  std::uint32_t last = 0;
  if (text.size() >= 4) {
    std::memcpy(&first, text.data(), 4);
    std::memcpy(&last, text.data() + text.size() - 4, 4);
  } else {
    for (const char c : text) first = first << 8 | static_cast<unsigned char>(c);
  }
  const std::uint64_t key = (static_cast<std::uint64_t>(first) << 32 | last) ^ text.size();
  return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ull) >> 58);  // 64 slots
}

}  // namespace

template <typename Convert>
std::string_view GbkCodec::SlowView(std::string_view text, Cache& cache, Recent& recent, ShortSlots& shortSlots,
                                    Convert convert) {
  if (text.size() > kShortText) {
    if (IsAscii(text)) return text;
    return Cached(text, cache, recent, convert);
  }
  const ShortKey key = ShortKeyOf(text);
  const std::string& converted = Cached(text, cache, recent, convert);
  // Only a cached conversion lives on; one the full cache did not take is not remembered.
  if (&converted == &uncached_) return converted;
  ShortSlot& slot = shortSlots[ShortSlotOf(key)];
  slot.key = key;
  slot.converted = &converted;
  return converted;
}

template <typename Convert>
const std::string& GbkCodec::Cached(std::string_view text, Cache& cache, Recent& recent, Convert convert) {
  RecentSlot& slot = recent[RecentSlotOf(text)];
  if (slot.converted != nullptr && slot.key.size() == text.size() &&
      std::memcmp(slot.key.data(), text.data(), text.size()) == 0) {
    return *slot.converted;
  }
  auto found = cache.find(text);
  if (found == cache.end()) {
    std::string converted = convert(text);
    if (cache.size() >= kCacheLimit) {
      uncached_ = std::move(converted);
      return uncached_;
    }
    found = cache.emplace(text, std::move(converted)).first;
  }
  slot.key.assign(text);
  slot.converted = &found->second;
  return found->second;
}

std::string_view GbkCodec::Utf8ViewSlow(std::string_view gbk) {
  return SlowView(gbk, toUtf8Cache_, recentUtf8_, shortUtf8_,
                  [this](std::string_view text) { return ConvertToUtf8(text); });
}

std::string_view GbkCodec::GbkViewSlow(std::string_view utf8) {
  return SlowView(utf8, toGbkCache_, recentGbk_, shortGbk_,
                  [this](std::string_view text) { return ConvertToGbk(text); });
}

std::string GbkCodec::ToUtf8(std::string_view gbk) { return std::string(Utf8View(gbk)); }

std::string GbkCodec::ToGbk(std::string_view utf8) { return std::string(GbkView(utf8)); }

std::string GbkToUtf8(std::string_view gbk) {
  GbkCodec codec;
  return codec.ToUtf8(gbk);
}

std::string Utf8ToGbk(std::string_view utf8) {
  GbkCodec codec;
  return codec.ToGbk(utf8);
}

std::size_t GbkPrefixLengthCut(std::string_view gbk, std::size_t maxBytes) {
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
