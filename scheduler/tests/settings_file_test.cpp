/*
 * Checks the settings file's byte layout, and what comes back from short, damaged or overlong
 * data, by writing and parsing it in memory. The three records take 128 bytes each, so the tests
 * reach a field by adding its place in the record to 0, 128 or 256.
 */
#include "core/settings_file.h"

#include <gtest/gtest.h>

#include "core/gbk_text.h"
#include "core/record_bytes.h"

namespace kestrune {
namespace {

using Bytes = std::vector<std::uint8_t>;

TEST(SettingsFile, LayoutOfTheThreeRecords) {
  GbkCodec codec;
  const SettingsRecords settings{{1, 0, 1}, {1, 10, "rain"}, {1, 100000, "关机"}};
  const Bytes file = SerializeSettingsFile(settings, codec);
  ASSERT_EQ(file.size(), 3 * RecordSize);
  EXPECT_EQ(Bytes(file.begin(), file.begin() + 8), (Bytes{1, 0, 0, 0, 1, 0, 0, 0}));
  EXPECT_EQ(Bytes(file.begin() + 128, file.begin() + 140), (Bytes{1, 0, 10, 0, 0, 0, 4, 0, 'r', 'a', 'i', 'n'}));
  EXPECT_EQ(Bytes(file.begin() + 256, file.begin() + 268),
            (Bytes{1, 0, 0xa0, 0x86, 0x01, 0x00, 4, 0, 0xb9, 0xd8, 0xbb, 0xfa}));
  EXPECT_EQ(ParseSettingsFile(file, codec), settings);
}

TEST(SettingsFile, MissingOrDamagedDataReadsAsZeroAndEmpty) {
  GbkCodec codec;
  const Bytes full = SerializeSettingsFile({{1, 1, 1}, {1, 10, "rain"}, {1, 30, "待机"}}, codec);
  Bytes longName = full;
  longName[128 + 6] = 0x7f;  // the saver name claims 127 bytes, more than its record holds

  EXPECT_EQ(ParseSettingsFile({}, codec), SettingsRecords{});
  // The cut at 130 leaves the second record just its two-byte switch, so the switch survives while
  // minutes and name fall back.
  EXPECT_EQ(ParseSettingsFile(Bytes(full.begin(), full.begin() + 130), codec),
            (SettingsRecords{{1, 1, 1}, {1, 0, ""}, {}}));
  EXPECT_EQ(ParseSettingsFile(longName, codec), (SettingsRecords{{1, 1, 1}, {1, 10, ""}, {1, 30, "待机"}}));
}

TEST(SettingsFile, ALongNameIsShortenedToWholeCharacters) {
  GbkCodec codec;
  SettingsRecords settings;
  settings.saverRule.Name = "a" + std::string(80, 'x');
  for (int i = 0; i < 30; ++i) settings.saverRule.Name += "屏";  // 81 + 60 GBK bytes
  const SettingsRecords back = ParseSettingsFile(SerializeSettingsFile(settings, codec), codec);
  // The name's text starts 8 bytes into its 128-byte record, which leaves 120: 81 single bytes and
  // 19 double-byte characters make 119, and a twentieth would need 121.
  EXPECT_EQ(Utf8ToGbk(back.saverRule.Name).size(), 119u) << "a double-byte character is never split";
  EXPECT_EQ(back.saverRule.Name, settings.saverRule.Name.substr(0, 81 + 19 * 3));
}

}  // namespace
}  // namespace kestrune
