#pragma once
// The scheduler's files store text as code page 936 (GBK) bytes; everything else in the
// program is UTF-8. The platform's own converter does the work (iconv, or the Windows
// code page 936 tables).
#include <array>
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
  std::string_view Utf8View(std::string_view gbk);
  std::string_view GbkView(std::string_view utf8);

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

  template <typename Convert>
  std::string_view Cached(std::string_view text, Cache& cache, Recent& recent, Convert convert);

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
  std::string uncached_;  // a conversion the full cache did not take
};

std::string GbkToUtf8(std::string_view gbk);
std::string Utf8ToGbk(std::string_view utf8);

// Length of the longest prefix of gbk, at most maxBytes long, that does not split a
// double-byte character.
std::size_t GbkPrefixLength(std::string_view gbk, std::size_t maxBytes);

}  // namespace kestrune
