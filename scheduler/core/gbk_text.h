#pragma once
// The scheduler's files store text as code page 936 (GBK) bytes; everything else in the
// program is UTF-8. The platform's own converter does the work (iconv, or the Windows
// code page 936 tables).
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

 private:
  struct TextHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
  };
  using Cache = std::unordered_map<std::string, std::string, TextHash, std::equal_to<>>;

  // The platform's converter, for text that is not plain ASCII.
  std::string ConvertToUtf8(std::string_view gbk);
  std::string ConvertToGbk(std::string_view utf8);

  struct State;
  std::unique_ptr<State> state_;
  // The stored texts repeat a handful of names (modes, weekdays, actions) thousands of
  // times; converting each once keeps loading and saving a long list fast.
  Cache toUtf8Cache_;
  Cache toGbkCache_;
};

std::string GbkToUtf8(std::string_view gbk);
std::string Utf8ToGbk(std::string_view utf8);

// Length of the longest prefix of gbk, at most maxBytes long, that does not split a
// double-byte character.
std::size_t GbkPrefixLength(std::string_view gbk, std::size_t maxBytes);

}  // namespace kestrune
