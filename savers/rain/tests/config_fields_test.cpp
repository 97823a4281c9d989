/*
 * Runs the settings dialog's logic without a window: the field texts sit in a map keyed by control
 * id and the registry is kept in memory. Opening a dialog fills the fields from the registry, a
 * test then overwrites texts as a user would, and a command id saves, cancels or does nothing. The
 * results are read from the stored values and from a dialog opened afterwards, so the save ranges
 * and the load ranges can be told apart. The fill has to come before a command, because "OK" reads
 * the texts back.
 */
#include "config_fields.h"
#include "memory_registry.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace rain {
namespace {

// Reading an id that was never set gives an empty text and also adds that id to the map, which
// would then show up in a comparison of the whole map.
class FakeFields final : public ConfigFieldTexts {
 public:
  std::map<int, std::string> texts;
  std::vector<int> filled;  // control ids in the order they were filled

  void setText(int controlId, std::string_view text) override {
    texts[controlId] = std::string(text);
    filled.push_back(controlId);
  }
  std::string text(int controlId) override { return texts[controlId]; }
};

// An open dialog over `registry`, with the settings it holds for the process.
struct OpenDialog {
  // A reference, so the registry must outlive the dialog, and a second dialog on the same registry
  // sees what the first one saved.
  MemoryRegistry& registry;
  SceneSettings settings;
  FakeFields fields;

  explicit OpenDialog(MemoryRegistry& r) : registry(r) { FillConfigFields(registry, settings, fields); }
  // An empty optional means the dialog stays open; 1 is the result that ends it.
  std::optional<int> command(int id) { return ConfigCommand(id, registry, settings, fields); }
};

void StoreAll(MemoryRegistry& registry, const std::vector<std::pair<const char*, const char*>>& values) {
  for (const auto& [name, text] : values) registry.put(name, text);
}

// A text that cannot be read gives 0, the same as a typed 0. Only spaces around the digits are
// skipped: a tab, a sign or a space between digits spoils the whole text. 4294967295 is the
// largest value that fits 32 bits, and one more gives 0 instead of wrapping. Leading zeros do not
// count towards that limit.
TEST(ReadFieldNumber, ReadsOnlyPlainUnsignedDecimals) {
  const std::vector<std::pair<std::string_view, std::uint32_t>> cases = {
      {"150", 150},
      {"0", 0},
      {"007", 7},
      {"  42", 42},
      {"42  ", 42},
      {"", 0},
      {"   ", 0},
      {"-5", 0},
      {"+5", 0},
      {"- 5", 0},
      {"12abc", 0},
      {"abc", 0},
      {"1 2", 0},
      {"1.5", 0},
      {"\t5", 0},
      {"4294967295", 4294967295u},
      {"4294967296", 0},
      {"99999999999999999999999", 0},
      {"0000000000000000000000012", 12},
  };
  // The quotes in the message make leading and trailing spaces visible when a case fails.
  for (const auto& [text, number] : cases) EXPECT_EQ(ReadFieldNumber(text), number) << '"' << text << '"';
}

TEST(ConfigDialog, FillsTheEightFieldsInOrderFromTheLoadedSettings) {
  MemoryRegistry noKey;
  OpenDialog fresh(noKey);
  // The order is the dialog's own, not that of the ids: 1005 comes before 1004.
  EXPECT_EQ(fresh.fields.filled, (std::vector<int>{1000, 1001, 1002, 1005, 1004, 1006, 1007, 1008}));
  EXPECT_EQ(fresh.fields.texts, (std::map<int, std::string>{{1000, "1000"},
                                                            {1001, "5"},
                                                            {1002, "10"},
                                                            {1005, "10"},
                                                            {1004, "30"},
                                                            {1006, "10"},
                                                            {1007, "1500"},
                                                            {1008, "10"}}));

  // Two values lie outside the load ranges and are replaced, not clamped: 7000 snowflakes show as
  // 500, neither the limit of 5000 nor the 1500 shown without a key, and wind -4 shows as 10.
  MemoryRegistry stored;
  StoreAll(stored, {{"Sterne", "2000"},
                    {"Tannen", "7"},
                    {"Kerzen", "3"},
                    {"Tannentreffer", "55"},
                    {"Fenstertreffer", "66"},
                    {"Silber", "77"},
                    {"Flocken", "7000"},
                    {"Wind", "-4"},
                    {"Logo", "0"}});
  OpenDialog loaded(stored);
  // Each field shows its own setting, after the load ranges.
  EXPECT_EQ(loaded.fields.texts, (std::map<int, std::string>{{1000, "2000"},
                                                             {1001, "7"},
                                                             {1002, "3"},
                                                             {1005, "55"},
                                                             {1004, "66"},
                                                             {1006, "77"},
                                                             {1007, "500"},
                                                             {1008, "10"}}));
}

TEST(ConfigDialog, OkStoresWhatTheFieldsReadAfterTheSaveRanges) {
  struct Case {
    const char* what;
    // Fields not listed keep the text the dialog filled in.
    std::map<int, std::string> typed;
    std::map<std::string, std::string> stored;  // values checked after "OK"
  };
  // A number outside its save range is replaced by a fixed value, not moved to the nearest edge:
  // 10001 snowflakes are stored as 400, and 150 percent as 10, 30 or 10 depending on the field.
  const std::vector<Case> cases = {
      {"a sign reads as 0",
       {{1000, "-5"}, {1001, "-5"}, {1002, "-5"}, {1005, "-5"}, {1004, "-5"}, {1006, "-5"}, {1007, "-5"}, {1008, "-5"}},
       {{"Sterne", "0"},
        {"Tannen", "0"},
        {"Kerzen", "0"},
        {"Tannentreffer", "0"},
        {"Fenstertreffer", "0"},
        {"Silber", "0"},
        {"Flocken", "0"},
        {"Wind", "0"}}},
      {"each field to its own value",
       {{1000, "1"}, {1001, "2"}, {1002, "3"}, {1005, "4"}, {1004, "5"}, {1006, "6"}, {1007, "7"}, {1008, "8"}},
       {{"Sterne", "1"},
        {"Tannen", "2"},
        {"Kerzen", "3"},
        {"Tannentreffer", "4"},
        {"Fenstertreffer", "5"},
        {"Silber", "6"},
        {"Flocken", "7"},
        {"Wind", "8"}}},
      {"snowflakes up to the save range", {{1007, "7000"}}, {{"Flocken", "7000"}}},
      {"snowflakes beyond it", {{1007, "10001"}}, {{"Flocken", "400"}}},
      {"percent fields above 100",
       {{1005, "150"}, {1004, "150"}, {1006, "150"}},
       {{"Tannentreffer", "10"}, {"Fenstertreffer", "30"}, {"Silber", "10"}}},
      {"the upper edges",
       {{1000, "10000"},
        {1001, "10000"},
        {1002, "10000"},
        {1005, "100"},
        {1004, "100"},
        {1006, "100"},
        {1007, "10000"},
        {1008, "1000"}},
       {{"Sterne", "10000"},
        {"Tannen", "10000"},
        {"Kerzen", "10000"},
        {"Tannentreffer", "100"},
        {"Fenstertreffer", "100"},
        {"Silber", "100"},
        {"Flocken", "10000"},
        {"Wind", "1000"}}},
      {"empty fields and text",
       {{1000, ""}, {1008, "viel"}, {1002, " 12 "}},
       {{"Sterne", "0"}, {"Wind", "0"}, {"Kerzen", "12"}}},
      // Above 2147483647 the number is negative as a setting, so out of every range.
      {"numbers past the signed range",
       {{1000, "4294967291"}, {1006, "2147483648"}, {1001, "2147483647"}},
       {{"Sterne", "1000"}, {"Silber", "10"}, {"Tannen", "5"}}},
  };
  for (const Case& c : cases) {
    // A new registry for each case, so that what one case saved is not what the next one loads.
    MemoryRegistry registry;
    OpenDialog dialog(registry);
    for (const auto& [id, text] : c.typed) dialog.fields.texts[id] = text;
    EXPECT_EQ(dialog.command(ConfigOkId), 1) << c.what;
    for (const auto& [name, text] : c.stored) EXPECT_EQ(registry.text(name), text) << c.what << ": " << name;
    // Every value is written, in its 10-byte form.
    EXPECT_EQ(registry.values.size(), 9u) << c.what;
    for (const auto& [name, bytes] : registry.values) EXPECT_EQ(bytes.size(), StoredValueSize) << name;
  }
}

TEST(ConfigDialog, SnowflakesSavedAbove5000LoadAs500NextTime) {
  MemoryRegistry registry;
  {
    // The scope ends the first dialog, so the reopened one can only know what the registry holds.
    OpenDialog dialog(registry);
    dialog.fields.texts[1007] = "7000";
    dialog.command(ConfigOkId);
  }
  const std::vector<char>& bytes = registry.values.at("Flocken");
  // The length is given because the literal would otherwise end at its first null byte; the four
  // digits are followed by six of them.
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), std::string("7000\0\0\0\0\0\0", 10));
  OpenDialog reopened(registry);
  EXPECT_EQ(reopened.fields.texts[1007], "500");
  EXPECT_EQ(reopened.settings.flakeCount, 500);
}

TEST(ConfigDialog, OkWritesTheLogoBackAsItWasLoaded) {
  MemoryRegistry registry;
  StoreAll(registry, {{"Tannentreffer", "10"}, {"Logo", "0"}});
  // The dialog has no field for the logo, so "OK" has to take its value from the settings loaded
  // here.
  OpenDialog dialog(registry);
  dialog.command(ConfigOkId);
  EXPECT_EQ(registry.text("Logo"), "0");
}

TEST(ConfigDialog, AbbrechenEndsTheDialogAndLeavesTheRegistryAlone) {
  MemoryRegistry registry;
  StoreAll(registry, {{"Sterne", "2000"}, {"Tannentreffer", "55"}, {"Flocken", "3000"}});
  // Copied before the dialog opens, so a write made while filling the fields would be noticed too.
  const auto before = registry.values;
  OpenDialog dialog(registry);
  // 77 differs from each stored value, so a cancel that saved would change the registry.
  for (auto& [id, text] : dialog.fields.texts) text = "77";
  EXPECT_EQ(dialog.command(ConfigCancelId), 1);
  EXPECT_EQ(registry.values, before);

  // Without a key, none is made.
  MemoryRegistry noKey;
  OpenDialog other(noKey);
  EXPECT_EQ(other.command(ConfigCancelId), 1);
  EXPECT_FALSE(noKey.keyExists);
  EXPECT_TRUE(noKey.values.empty());
}

TEST(ConfigDialog, OtherCommandsKeepItOpen) {
  MemoryRegistry registry;
  OpenDialog dialog(registry);
  // Field ids are among them, since Windows edit controls report their changes as commands as
  // well.
  for (const int id : {0, 3, 1000, 1007, 1008}) EXPECT_EQ(dialog.command(id), std::nullopt) << id;
  EXPECT_FALSE(registry.keyExists);
}

TEST(ConfigDialog, OkStillEndsWhenTheKeyCannotBeCreated) {
  MemoryRegistry registry;
  registry.creatable = false;
  OpenDialog dialog(registry);
  dialog.fields.texts[1000] = "123";
  // The failed save is not reported: the result is the same 1 as after a successful one.
  EXPECT_EQ(dialog.command(ConfigOkId), 1);
  EXPECT_TRUE(registry.values.empty());
}

}  // namespace
}  // namespace rain
