#pragma once
// The settings file "date\sysset.dat": three 128-byte records.
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace kestrune {

class GbkCodec;

struct GeneralSettings {
  std::int16_t TopMost = 0;
  std::int16_t AutoStart = 0;
  std::int16_t CloseToTray = 0;

  bool operator==(const GeneralSettings&) const = default;
};

struct IdleRule {
  std::int16_t Enabled = 0;
  std::int32_t Minutes = 0;
  std::string Name;  // UTF-8; a screen saver name without ".scr", or an action name

  bool operator==(const IdleRule&) const = default;
};

struct SettingsRecords {
  GeneralSettings general;
  IdleRule saverRule;
  IdleRule actionRule;

  bool operator==(const SettingsRecords&) const = default;
};

// Room for a name in its record: 128 bytes less the switch, the minutes and the length.
inline constexpr std::size_t MaxRuleNameBytes = 120;

std::filesystem::path SettingsFilePath(const std::filesystem::path& programFolder);

// Data missing from the file reads as 0 and empty text; a damaged value and the rest of
// its record likewise.
SettingsRecords ParseSettingsFile(std::span<const std::uint8_t> file, GbkCodec& codec);

// A name longer than 120 GBK bytes is shortened to the whole characters that fit.
std::vector<std::uint8_t> SerializeSettingsFile(const SettingsRecords& settings, GbkCodec& codec);

}  // namespace kestrune
