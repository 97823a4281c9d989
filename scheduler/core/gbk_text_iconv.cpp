#include <errno.h>
#include <iconv.h>

#include <algorithm>
#include <cassert>

#include "gbk_text.h"

namespace kestrune {
namespace {

constexpr std::string_view kReplacementUtf8 = "\xEF\xBF\xBD";

// Length of the whole UTF-8 character at text (which GBK cannot hold), or 1 for a
// broken sequence, so that one "?" stands for one character and no good byte is lost.
std::size_t Utf8CharacterLength(const char* text, std::size_t left) {
  const auto lead = static_cast<unsigned char>(text[0]);
  std::size_t length = 1;
  if (lead >= 0xC2 && lead <= 0xDF) length = 2;
  if (lead >= 0xE0 && lead <= 0xEF) length = 3;
  if (lead >= 0xF0 && lead <= 0xF4) length = 4;
  if (length > left) return 1;
  for (std::size_t i = 1; i < length; ++i) {
    if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) return 1;
  }
  return length;
}

// Converts all of input; on a sequence the source encoding does not allow, writes
// replacement and moves on by skipUnit(position, bytes left) bytes.
template <typename SkipUnit>
std::string Convert(iconv_t converter, std::string_view input, std::string_view replacement, SkipUnit skipUnit) {
  std::string output;
  output.reserve(input.size() * 3 / 2 + 4);
  char buffer[1024];
  char* in = const_cast<char*>(input.data());
  std::size_t inLeft = input.size();
  iconv(converter, nullptr, nullptr, nullptr, nullptr);
  while (inLeft > 0) {
    char* out = buffer;
    std::size_t outLeft = sizeof buffer;
    const std::size_t result = iconv(converter, &in, &inLeft, &out, &outLeft);
    output.append(buffer, static_cast<std::size_t>(out - buffer));
    if (result != static_cast<std::size_t>(-1) || errno == E2BIG) continue;
    // EILSEQ or EINVAL (a sequence cut off by the end): replace and skip.
    output.append(replacement);
    const std::size_t skip = std::min(inLeft, skipUnit(in, inLeft));
    in += skip;
    inLeft -= skip;
    iconv(converter, nullptr, nullptr, nullptr, nullptr);
  }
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

std::string GbkCodec::ConvertToUtf8(std::string_view gbk) {
  if (state_->toUtf8 == reinterpret_cast<iconv_t>(-1)) return std::string(gbk.size(), '?');
  return Convert(state_->toUtf8, gbk, kReplacementUtf8, [](const char*, std::size_t) { return std::size_t{1}; });
}

std::string GbkCodec::ConvertToGbk(std::string_view utf8) {
  if (state_->toGbk == reinterpret_cast<iconv_t>(-1)) return std::string(utf8.size(), '?');
  return Convert(state_->toGbk, utf8, "?", Utf8CharacterLength);
}

}  // namespace kestrune
