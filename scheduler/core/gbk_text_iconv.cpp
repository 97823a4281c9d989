#include <errno.h>
#include <iconv.h>

#include <algorithm>
#include <cassert>

#include "scheduler/core/gbk_text.h"

namespace kestrune {
namespace {

constexpr std::string_view kReplacementUtf8 = "\xEF\xBF\xBD";

bool IsAscii(std::string_view text) {
  for (char c : text) {
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  }
  return true;
}

// Length of the UTF-8 sequence that starts with lead (1 for a stray byte).
std::size_t Utf8SequenceLength(unsigned char lead) {
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  if (lead >= 0xE0) return lead <= 0xEF ? 3 : 1;
  if (lead >= 0xC2) return 2;
  return 1;
}

// Converts all of input; on a byte the source encoding does not allow, writes
// replacement and moves on by skipUnit(byte) bytes.
template <typename SkipUnit>
std::string Convert(iconv_t converter, std::string_view input, std::string_view replacement, SkipUnit skipUnit) {
  std::string output;
  output.resize(input.size() * 2 + 8);
  char* in = const_cast<char*>(input.data());
  std::size_t inLeft = input.size();
  std::size_t used = 0;
  iconv(converter, nullptr, nullptr, nullptr, nullptr);
  while (inLeft > 0) {
    char* out = output.data() + used;
    std::size_t outLeft = output.size() - used;
    const std::size_t result = iconv(converter, &in, &inLeft, &out, &outLeft);
    used = output.size() - outLeft;
    if (result != static_cast<std::size_t>(-1)) break;
    if (errno == E2BIG) {
      output.resize(output.size() * 2);
      continue;
    }
    // EILSEQ or EINVAL (a sequence cut off by the end): replace and skip.
    if (output.size() - used < replacement.size()) output.resize(output.size() * 2 + replacement.size());
    output.replace(used, replacement.size(), replacement);
    used += replacement.size();
    const std::size_t skip = std::min(inLeft, skipUnit(static_cast<unsigned char>(*in)));
    in += skip;
    inLeft -= skip;
    iconv(converter, nullptr, nullptr, nullptr, nullptr);
  }
  output.resize(used);
  return output;
}

}  // namespace

struct GbkCodec::State {
  iconv_t toUtf8 = iconv_open("UTF-8", "CP936");
  iconv_t toGbk = iconv_open("CP936", "UTF-8");

  ~State() {
    if (toUtf8 != reinterpret_cast<iconv_t>(-1)) iconv_close(toUtf8);
    if (toGbk != reinterpret_cast<iconv_t>(-1)) iconv_close(toGbk);
  }
};

GbkCodec::GbkCodec() : state_(std::make_unique<State>()) {
  assert(state_->toUtf8 != reinterpret_cast<iconv_t>(-1) && "the C library has no CP936 converter");
  assert(state_->toGbk != reinterpret_cast<iconv_t>(-1) && "the C library has no CP936 converter");
}

GbkCodec::~GbkCodec() = default;

std::string GbkCodec::ToUtf8(std::string_view gbk) {
  if (IsAscii(gbk)) return std::string(gbk);
  if (state_->toUtf8 == reinterpret_cast<iconv_t>(-1)) return std::string(gbk.size(), '?');
  return Convert(state_->toUtf8, gbk, kReplacementUtf8, [](unsigned char) { return std::size_t{1}; });
}

std::string GbkCodec::ToGbk(std::string_view utf8) {
  if (IsAscii(utf8)) return std::string(utf8);
  if (state_->toGbk == reinterpret_cast<iconv_t>(-1)) return std::string(utf8.size(), '?');
  return Convert(state_->toGbk, utf8, "?", Utf8SequenceLength);
}

}  // namespace kestrune
