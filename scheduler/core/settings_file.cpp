/*
 * Converts the settings between their structs and the bytes of three records: the general switches
 * at index 0, the saver rule at 1 and the action rule at 2. Reading and writing list the fields
 * separately, so their order and widths must change together or existing files are misread.
 */
#include "settings_file.h"

#include "gbk_text.h"
#include "record_bytes.h"

namespace kestrune {
namespace {

IdleRule ReadRule(std::span<const std::uint8_t> file, std::size_t recordIndex, GbkCodec& codec) {
  RecordReader reader(file, recordIndex);
  IdleRule rule;
  rule.Enabled = reader.Int16().value_or(0);
  rule.Minutes = reader.Int32().value_or(0);
  if (const auto name = reader.Text()) rule.Name = codec.ToUtf8(*name);
  return rule;
}

// The switch takes 2 bytes and the minutes 4; with 2 for the text's length, 120 of 128 remain for
// the name.
void WriteRule(const IdleRule& rule, GbkCodec& codec, std::vector<std::uint8_t>& file) {
  RecordWriter record;
  record.Int16(rule.Enabled);
  record.Int32(rule.Minutes);
  record.Text(codec.ToGbk(rule.Name));
  record.AppendTo(file);
}

}  // namespace

std::filesystem::path SettingsFilePath(const std::filesystem::path& programFolder) {
  return programFolder / "date" / "sysset.dat";
}

SettingsRecords ParseSettingsFile(std::span<const std::uint8_t> file, GbkCodec& codec) {
  SettingsRecords settings;
  RecordReader general(file, 0);
  settings.general.TopMost = general.Int16().value_or(0);
  settings.general.AutoStart = general.Int16().value_or(0);
  settings.general.CloseToTray = general.Int16().value_or(0);
  settings.saverRule = ReadRule(file, 1, codec);
  settings.actionRule = ReadRule(file, 2, codec);
  return settings;
}

// Records carry no tag, so the order of the appends alone decides which index ParseSettingsFile
// finds each one at.
std::vector<std::uint8_t> SerializeSettingsFile(const SettingsRecords& settings, GbkCodec& codec) {
  std::vector<std::uint8_t> file;
  RecordWriter general;
  general.Int16(settings.general.TopMost);
  general.Int16(settings.general.AutoStart);
  general.Int16(settings.general.CloseToTray);
  general.AppendTo(file);
  WriteRule(settings.saverRule, codec, file);
  WriteRule(settings.actionRule, codec, file);
  return file;
}

}  // namespace kestrune
