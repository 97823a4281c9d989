#pragma once
// The scheduler's files store text as code page 936 (GBK) bytes; everything else in the
// program is UTF-8. The platform's own converter does the work (iconv, or the Windows
// code page 936 tables).
#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

namespace kestrune {

// Holds the converter state so that loading thousands of short texts does not open a
// converter for each one. Not copyable; one per loading or saving pass is enough.
class GbkCodec {
 public:
  GbkCodec();
  ~GbkCodec();
  GbkCodec(const GbkCodec&) = delete;
  GbkCodec& operator=(const GbkCodec&) = delete;

  // Bytes that are not GBK come out as U+FFFD, one per byte skipped, so a damaged
  // file still loads and shows where it is damaged.
  std::string ToUtf8(std::string_view gbk);

  // Characters GBK cannot hold (and broken UTF-8) become "?", as the system's own
  // ANSI conversion does.
  std::string ToGbk(std::string_view utf8);

  // The same conversions without making a string: the text is the input itself (plain ASCII)
  // or held by the codec, valid until its next conversion. Loading and saving use these.
  // A short text met before is answered here, inline: loading and saving ask this of every
  // stored text.
  std::string_view Utf8View(std::string_view gbk) { return View(gbk, shortUtf8_, &GbkCodec::Utf8ViewSlow); }
  std::string_view GbkView(std::string_view utf8) { return View(utf8, shortGbk_, &GbkCodec::GbkViewSlow); }

 private:
  struct TextHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
  };
  using Cache = std::unordered_map<std::string, std::string, TextHash, std::equal_to<>>;

  // A few slots in front of a cache, picked by a cheap mix of a text's length and end bytes:
  // the handful of names a task file repeats then each find their slot in a few instructions
  // instead of hashing the whole text.
  struct RecentSlot {
    std::string key;
    const std::string* converted = nullptr;  // a value in the cache, whose nodes never move
  };
  static constexpr std::size_t kRecentSlots = 64;  // RecentSlotOf keeps the top six bits
  using Recent = std::array<RecentSlot, kRecentSlots>;

  // Every stored name is short. A text of at most 16 bytes is held whole in two words
  // (overlapping loads, told apart by the length), so it is tested for ASCII, given a slot
  // and compared with the slot's text without a loop or a call.
  struct ShortKey {
    std::uint64_t head = 0;
    std::uint64_t tail = 0;
    std::size_t length = 0;
    bool operator==(const ShortKey&) const = default;
  };
  struct ShortSlot {
    ShortKey key;
    const std::string* converted = nullptr;  // as in RecentSlot
  };
  using ShortSlots = std::array<ShortSlot, kRecentSlots>;
  static constexpr std::size_t kShortText = 16;
  static constexpr std::uint64_t kHighBits = 0x8080808080808080ull;

  static std::uint64_t Load(const char* at, std::size_t bytes) {
    std::uint64_t word = 0;
    std::memcpy(&word, at, bytes);  // 4 or 8: a fixed-size load either way
    return word;
  }
  // text.size() <= kShortText
  static ShortKey ShortKeyOf(std::string_view text) {
    ShortKey key{0, 0, text.size()};
    if (text.size() >= 8) {
      key.head = Load(text.data(), 8);
      key.tail = Load(text.data() + text.size() - 8, 8);
    } else if (text.size() >= 4) {
      key.head = Load(text.data(), 4) | Load(text.data() + text.size() - 4, 4) << 32;
    } else {
      for (const char c : text) key.head = key.head << 8 | static_cast<unsigned char>(c);
    }
    return key;
  }
  static std::size_t ShortSlotOf(const ShortKey& key) {
    return static_cast<std::size_t>(
        ((key.head ^ (key.tail * 0xC2B2AE3D27D4EB4Full) ^ key.length) * 0x9E3779B97F4A7C15ull) >> 58);
  }

  using Fallback = std::string_view (GbkCodec::*)(std::string_view);
  std::string_view View(std::string_view text, const ShortSlots& slots, Fallback slow) {
    if (text.size() <= kShortText) {
      const ShortKey key = ShortKeyOf(text);
      if (((key.head | key.tail) & kHighBits) == 0) return text;
      const ShortSlot& slot = slots[ShortSlotOf(key)];
      if (slot.converted != nullptr && slot.key == key) return *slot.converted;
    }
    return (this->*slow)(text);
  }
  // Texts longer than kShortText, and short ones not met yet (which then get their slot).
  std::string_view Utf8ViewSlow(std::string_view gbk);
  std::string_view GbkViewSlow(std::string_view utf8);
  template <typename Convert>
  std::string_view SlowView(std::string_view text, Cache& cache, Recent& recent, ShortSlots& shortSlots,
                            Convert convert);

  template <typename Convert>
  const std::string& Cached(std::string_view text, Cache& cache, Recent& recent, Convert convert);

  // The platform's converter, for text that is not plain ASCII.
  std::string ConvertToUtf8(std::string_view gbk);
  std::string ConvertToGbk(std::string_view utf8);

  struct State;
  std::unique_ptr<State> state_;
  // The stored texts repeat a handful of names (modes, weekdays, actions) thousands of
  // times; converting each once keeps loading and saving a long list fast.
  Cache toUtf8Cache_;
  Cache toGbkCache_;
  Recent recentUtf8_;
  Recent recentGbk_;
  ShortSlots shortUtf8_;
  ShortSlots shortGbk_;
  std::string uncached_;  // a conversion the full cache did not take
};

std::string GbkToUtf8(std::string_view gbk);
std::string Utf8ToGbk(std::string_view utf8);

// Length of the longest prefix of gbk, at most maxBytes long, that does not split a
// double-byte character.
std::size_t GbkPrefixLengthCut(std::string_view gbk, std::size_t maxBytes);
inline std::size_t GbkPrefixLength(std::string_view gbk, std::size_t maxBytes) {
  if (gbk.size() <= maxBytes) return gbk.size();  // no character can be split
  return GbkPrefixLengthCut(gbk, maxBytes);
}

}  // namespace kestrune
