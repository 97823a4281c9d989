#pragma once
// The scheduler's files store text as code page 936 (GBK) bytes; everything else in the
// program is UTF-8. The platform's own converter does the work (iconv, or the Windows
// code page 936 tables).
#include <memory>
#include <string>
#include <string_view>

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
  struct State;
  std::unique_ptr<State> state_;
};

std::string GbkToUtf8(std::string_view gbk);
std::string Utf8ToGbk(std::string_view utf8);

// Length of the longest prefix of gbk, at most maxBytes long, that does not split a
// double-byte character.
std::size_t GbkPrefixLength(std::string_view gbk, std::size_t maxBytes);

}  // namespace kestrune
