/*
 * Checks the conversion between UTF-8 and GBK in both directions, what stands in for input that
 * does not convert, and how a byte limit is fitted to whole characters.
 */
#include "core/gbk_text.h"

#include <gtest/gtest.h>

namespace kestrune {
namespace {

TEST(GbkText, ConvertsBothWays) {
  const struct {
    const char* utf8;
    const char* gbk;
  } cases[] = {
      {"按星期", "\xb0\xb4\xd0\xc7\xc6\xda"},
      {"关机", "\xb9\xd8\xbb\xfa"},
      {"22:30:00", "22:30:00"},
      {"屏幕保护", "\xc6\xc1\xc4\xbb\xb1\xa3\xbb\xa4"},
      {"€", "\x80"},
      {"", ""},
  };
  // One codec serves all the cases, so anything left over from one conversion would show in the
  // next.
  GbkCodec codec;
  for (const auto& c : cases) {
    EXPECT_EQ(codec.ToGbk(c.utf8), c.gbk) << c.utf8;
    EXPECT_EQ(codec.ToUtf8(c.gbk), c.utf8) << c.utf8;
  }
}

TEST(GbkText, DamagedBytesBecomeReplacementCharacters) {
  // 0xFF is no GBK byte; a lead byte at the very end has lost its second half.
  EXPECT_EQ(GbkToUtf8("a\xff"
                      "b"),
            "a\xEF\xBF\xBD"
            "b");
  EXPECT_EQ(GbkToUtf8("\xb9\xd8\xbb"), "关\xEF\xBF\xBD");
  EXPECT_EQ(GbkToUtf8("\xb9\xd8\xffx\xbb\xfa"), "关\xEF\xBF\xBDx机");
}

TEST(GbkText, CharactersOutsideGbkBecomeQuestionMarks) {
  EXPECT_EQ(Utf8ToGbk("关\xF0\x9F\x98\x80机"), "\xb9\xd8?\xbb\xfa");
  EXPECT_EQ(Utf8ToGbk("a\xff"
                      "b"),
            "a?b");
  // 0xE6 opens a three-byte UTF-8 sequence, but "a" cannot continue it, so only the 0xE6 turns
  // into a question mark.
  EXPECT_EQ(Utf8ToGbk("\xe6"
                      "ab"),
            "?ab")
      << "a broken sequence swallows no good byte";
}

TEST(GbkText, PrefixKeepsDoubleByteCharactersWhole) {
  const std::string_view text = "a\xb9\xd8\xbb\xfa";  // "a关机"
  EXPECT_EQ(GbkPrefixLength(text, 10), 5u);
  EXPECT_EQ(GbkPrefixLength(text, 5), 5u);
  // Four bytes would end between \xbb and \xfa, so the length falls back to 3.
  EXPECT_EQ(GbkPrefixLength(text, 4), 3u);
  EXPECT_EQ(GbkPrefixLength(text, 2), 1u);
  EXPECT_EQ(GbkPrefixLength(text, 0), 0u);
}

}  // namespace
}  // namespace kestrune
