/*
 * Checks that scene settings survive the trip to and from a registry kept in memory, and what
 * replaces bad ones. The loading tests fill the registry, read it through Loaded and compare whole
 * SceneSettings. Three kinds of bad value end differently: a missing one takes a default, an
 * out-of-range one a replacement, and text without a number leaves the field alone. The saving
 * tests look at the stored bytes and at the settings passed in, which saving corrects.
 */
#include "rain_settings.h"
#include "memory_registry.h"

#include <gtest/gtest.h>

#include <string>

namespace rain {
namespace {

// Takes start by value, so the caller's copy stays as it was and the result shows what loading
// made of it.
SceneSettings Loaded(MemoryRegistry& registry, SceneSettings start = {}) {
  LoadSettings(registry, start);
  return start;
}

// The parameters follow the field order of SceneSettings, so a call lines up with the expected
// initializer below it. All nine have the same type, so the compiler won't notice two swapped
// arguments.
void KeyWithAll(MemoryRegistry& registry, std::string_view sterne, std::string_view tannen, std::string_view kerzen,
                std::string_view tannentreffer, std::string_view fenstertreffer, std::string_view silber,
                std::string_view flocken, std::string_view wind, std::string_view logo) {
  registry.put("Sterne", sterne);
  registry.put("Tannen", tannen);
  registry.put("Kerzen", kerzen);
  registry.put("Tannentreffer", tannentreffer);
  registry.put("Fenstertreffer", fenstertreffer);
  registry.put("Silber", silber);
  registry.put("Flocken", flocken);
  registry.put("Wind", wind);
  registry.put("Logo", logo);
}

TEST(LoadSettings, WithoutTheKeyGivesTheStartValues) {
  MemoryRegistry registry;
  EXPECT_EQ(Loaded(registry), (SceneSettings{1000, 5, 10, 10, 30, 10, 1500, 10, 1}));
}

// Each number differs from its defaults and from the other eight, so a value skipped or read under
// the wrong name shows up.
TEST(LoadSettings, ReadsEveryValueOfTheKey) {
  MemoryRegistry registry;
  KeyWithAll(registry, "2000", "7", "3", "55", "66", "77", "4000", "900", "0");
  EXPECT_EQ(Loaded(registry), (SceneSettings{2000, 7, 3, 55, 66, 77, 4000, 900, 0}));
}

// A key that exists but lacks its values gives 400 stars and 500 flakes, not the 1000 and 1500
// used when there is no key.
TEST(LoadSettings, AnEmptyKeyGivesTheMissingDefaults) {
  MemoryRegistry registry;
  registry.keyExists = true;
  EXPECT_EQ(Loaded(registry), (SceneSettings{400, 5, 10, 10, 30, 10, 500, 10, 1}));
}

TEST(LoadSettings, AKeyWithoutTwigChanceFallsBackToTheSmallCountsButKeepsTheStoredFlakes) {
  MemoryRegistry registry;
  KeyWithAll(registry, "2000", "7", "3", "", "66", "77", "800", "20", "1");
  // Erasing is needed: an empty text put under the name would still be a present value.
  registry.values.erase("Tannentreffer");
  EXPECT_EQ(Loaded(registry), (SceneSettings{400, 5, 10, 10, 66, 77, 800, 20, 1}));
}

// The replacement is not always the missing default: 10001 stars become 1000, while missing stars
// become 400. Logo has no range, so -77 stays.
TEST(LoadSettings, OutOfRangeValuesAreReplaced) {
  MemoryRegistry registry;
  KeyWithAll(registry, "10001", "-1", "20000", "101", "-3", "200", "5001", "2000", "-77");
  EXPECT_EQ(Loaded(registry), (SceneSettings{1000, 5, 10, 10, 30, 10, 500, 10, -77}));
  MemoryRegistry edges;
  KeyWithAll(edges, "10000", "0", "10000", "100", "0", "100", "5000", "1000", "0");
  EXPECT_EQ(Loaded(edges), (SceneSettings{10000, 0, 10000, 100, 0, 100, 5000, 1000, 0}));
}

TEST(LoadSettings, TextWithoutANumberLeavesTheValueAsItWas) {
  MemoryRegistry registry;
  KeyWithAll(registry, "abc", "7", "3", "55", "66", "77", "abc", "abc", "abc");
  SceneSettings start;
  start.starCount = 3333;  // replaced by its first default before the key is read
  start.flakeCount = 1234;
  start.windLimit = 42;
  start.logo = 0;
  EXPECT_EQ(Loaded(registry, start), (SceneSettings{1000, 7, 3, 55, 66, 77, 1234, 42, 0}));
}

TEST(LoadSettings, ATextOfMoreThanFortyBytesCountsAsMissing) {
  MemoryRegistry registry;
  KeyWithAll(registry, "2000", "7", "3", "55", "66", "77", "800", "20", "1");
  registry.put("Sterne", "12" + std::string(37, ' '));  // 40 bytes with the zero: read
  // 12 would be in range, so the 10 expected below proves the text was not read.
  registry.put("Wind", "12" + std::string(38, ' '));    // 41 bytes: missing
  EXPECT_EQ(Loaded(registry), (SceneSettings{12, 7, 3, 55, 66, 77, 800, 10, 1}));
}

TEST(LoadSettings, AStoredNumberWithoutItsZeroIsReadUpToTheValuesEnd) {
  MemoryRegistry registry;
  KeyWithAll(registry, "2000", "7", "3", "55", "66", "77", "800", "20", "1");
  registry.values["Kerzen"] = std::vector<char>(40, '9');  // no zero anywhere in the buffer
  registry.values["Tannen"] = {'4', '2'};
  const SceneSettings loaded = Loaded(registry);
  // Forty nines are 10^40 - 1, and 10^40 is a multiple of 2^32, so wrapping leaves -1, which the
  // range check replaces with 10.
  EXPECT_EQ(loaded.candleCount, 10);  // wrapped far out of range
  EXPECT_EQ(loaded.twigCount, 42);
}

TEST(SaveSettings, WritesEveryValueAsTenBytes) {
  MemoryRegistry registry;
  SceneSettings settings{2000, 7, 3, 55, 66, 77, 800, 20, -123456789};
  SaveSettings(registry, settings);
  const std::vector<char> sterne{'2', '0', '0', '0', 0, 0, 0, 0, 0, 0};
  EXPECT_EQ(registry.values.at("Sterne"), sterne);
  for (const auto& [name, bytes] : registry.values) EXPECT_EQ(bytes.size(), StoredValueSize) << name;
  EXPECT_EQ(registry.values.size(), 9u);
  // A ten-character text fills the value and keeps no zero; the readers stop at its end.
  EXPECT_EQ(std::string(registry.values.at("Logo").begin(), registry.values.at("Logo").end()), "-123456789");
  // The round trip also reads back Logo, whose ten characters leave no room for a zero.
  EXPECT_EQ(Loaded(registry), settings);
}

TEST(SaveSettings, OutOfRangeValuesAreStoredAsTheirReplacements) {
  MemoryRegistry registry;
  SceneSettings settings{-1, 10001, -5, 101, 150, -5, 7000, 1001, 5};
  SaveSettings(registry, settings);
  // Saving corrects the caller's struct too, not just what it stores.
  EXPECT_EQ(settings, (SceneSettings{1000, 5, 10, 10, 30, 10, 7000, 10, 5}));
  EXPECT_EQ(registry.text("Silber"), "10");
  EXPECT_EQ(registry.text("Flocken"), "7000");
  EXPECT_EQ(Loaded(registry).flakeCount, 500);  // beyond what loading accepts

  settings.flakeCount = 10001;
  SaveSettings(registry, settings);
  EXPECT_EQ(registry.text("Flocken"), "400");
}

TEST(SaveSettings, AKeyThatCannotBeCreatedStoresNothing) {
  MemoryRegistry registry;
  registry.creatable = false;
  SceneSettings settings{-1, 7, 3, 55, 66, 77, 800, 20, 1};
  SaveSettings(registry, settings);
  EXPECT_TRUE(registry.values.empty());
  // The correction happens even when nothing can be written.
  EXPECT_EQ(settings.starCount, 1000);
}

TEST(ParseStoredNumber, ReadsTheLeadingNumberAsPercentD) {
  const struct {
    std::string text;
    // Empty means no number was found, which keeps that case apart from a stored 0.
    std::optional<std::int32_t> number;
  } cases[] = {
      {"42", 42},
      {"  \t42x", 42},
      {"-7", -7},
      {"+5", 5},
      {"007", 7},
      {"12 34", 12},
      {"abc", std::nullopt},
      {"", std::nullopt},
      {"-", std::nullopt},
      {"- 5", std::nullopt},
      {"x5", std::nullopt},
      {"2147483647", 2147483647},
      {"-2147483648", INT32_MIN},
      {"4294967297", 1},  // the runtime wraps around 32 bits
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ParseStoredNumber({c.text.data(), c.text.size()}), c.number) << '"' << c.text << '"';
  }
}

}  // namespace
}  // namespace rain
