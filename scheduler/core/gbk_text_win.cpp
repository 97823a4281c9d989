// Code page 936 through the system's own tables. Compiled only in the Windows builds.
#include <windows.h>

#include "gbk_text.h"

namespace kestrune {
namespace {

constexpr UINT kGbkCodePage = 936;

// Empty when the bytes are empty or the conversion refuses them.
std::wstring WideFrom(UINT codePage, DWORD flags, std::string_view bytes) {
  std::wstring wide;
  if (bytes.empty()) return wide;
  const int length = static_cast<int>(bytes.size());
  const int needed = MultiByteToWideChar(codePage, flags, bytes.data(), length, nullptr, 0);
  if (needed <= 0) return wide;
  wide.resize(static_cast<std::size_t>(needed));
  MultiByteToWideChar(codePage, flags, bytes.data(), length, wide.data(), needed);
  return wide;
}

std::wstring GbkToWide(std::string_view gbk) {
  std::wstring wide = WideFrom(kGbkCodePage, MB_ERR_INVALID_CHARS, gbk);
  if (!wide.empty() || gbk.empty()) return wide;
  // Damaged bytes: go character by character so each bad byte becomes one U+FFFD.
  std::size_t i = 0;
  while (i < gbk.size()) {
    const auto lead = static_cast<unsigned char>(gbk[i]);
    wchar_t unit[2];
    if (lead >= 0x81 && lead <= 0xFE && i + 1 < gbk.size() &&
        MultiByteToWideChar(kGbkCodePage, MB_ERR_INVALID_CHARS, gbk.data() + i, 2, unit, 2) == 1) {
      wide += unit[0];
      i += 2;
    } else if (MultiByteToWideChar(kGbkCodePage, MB_ERR_INVALID_CHARS, gbk.data() + i, 1, unit, 2) == 1) {
      wide += unit[0];
      i += 1;
    } else {
      wide += L'\xFFFD';
      i += 1;
    }
  }
  return wide;
}

std::string WideTo(UINT codePage, DWORD flags, const std::wstring& wide) {
  std::string bytes;
  if (wide.empty()) return bytes;
  const int length = static_cast<int>(wide.size());
  const int needed = WideCharToMultiByte(codePage, flags, wide.data(), length, nullptr, 0, nullptr, nullptr);
  bytes.resize(static_cast<std::size_t>(needed));
  WideCharToMultiByte(codePage, flags, wide.data(), length, bytes.data(), needed, nullptr, nullptr);
  return bytes;
}

}  // namespace

struct GbkCodec::State {};

GbkCodec::GbkCodec() : state_(std::make_unique<State>()) {}
GbkCodec::~GbkCodec() = default;

std::string GbkCodec::ConvertToUtf8(std::string_view gbk) { return WideTo(CP_UTF8, 0, GbkToWide(gbk)); }

// No best-fit mapping: a character GBK lacks becomes the default "?" rather than some
// look-alike, the same as the other platform's converter.
std::string GbkCodec::ConvertToGbk(std::string_view utf8) {
  return WideTo(kGbkCodePage, WC_NO_BEST_FIT_CHARS, WideFrom(CP_UTF8, 0, utf8));
}

}  // namespace kestrune
