#include <errno.h>
#include <iconv.h>

#include <algorithm>
#include <cassert>

#include "scheduler/core/gbk_text.h"

namespace kestrune {
namespace {

constexpr std::string_view kReplacementUtf8 = "\xEF\xBF\xBD";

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
    const std::size_t skip = std::min(inLeft, skipUnit(static_cast<unsigned char>(*in)));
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
  return Convert(state_->toUtf8, gbk, kReplacementUtf8, [](unsigned char) { return std::size_t{1}; });
}

std::string GbkCodec::ConvertToGbk(std::string_view utf8) {
  if (state_->toGbk == reinterpret_cast<iconv_t>(-1)) return std::string(utf8.size(), '?');
  return Convert(state_->toGbk, utf8, "?", Utf8SequenceLength);
}

}  // namespace kestrune
