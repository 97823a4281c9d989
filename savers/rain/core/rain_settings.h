#pragma once
// The nine settings of the winter scene, kept as decimal texts under one registry key of the
// current user, and the two operations that read and write them.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace rain {

// Field by field the values stored under the names in the comments.
struct SceneSettings {
  std::int32_t starCount = 1000;   // "Sterne": star slots
  std::int32_t twigCount = 5;      // "Tannen": fir twig slots
  std::int32_t candleCount = 10;   // "Kerzen": candle slots
  std::int32_t twigChance = 10;    // "Tannentreffer": percent chance that a star rests on a twig
  std::int32_t windowChance = 30;  // "Fenstertreffer": percent chance that a star rests on a window
  std::int32_t silverShare = 10;   // "Silber": percent of silver stars
  std::int32_t flakeCount = 1500;  // "Flocken": snowflake slots
  std::int32_t windLimit = 10;     // "Wind": wind strength limit, tenths of a pixel per frame
  std::int32_t logo = 1;           // "Logo": nonzero stamps the hidden logo into the surface map

  friend bool operator==(const SceneSettings&, const SceneSettings&) = default;
};

// The key under HKEY_CURRENT_USER.
inline constexpr char SettingsKeyPath[] = "SOFTWARE\\Valdane\\Christmas";

// A value is read into a buffer of this many bytes; a longer one counts as missing.
inline constexpr std::size_t QueryBufferSize = 40;
// Every value is written as this many bytes: the text, a zero and zero bytes up to the size.
inline constexpr std::size_t StoredValueSize = 10;

enum class KeyAccess { Read, Write };

// The registry key the settings live under: the Windows registry in the saver, memory in the
// tests and tools.
class SettingsRegistry {
 public:
  SettingsRegistry() = default;
  SettingsRegistry(const SettingsRegistry&) = delete;
  SettingsRegistry& operator=(const SettingsRegistry&) = delete;
  virtual ~SettingsRegistry() = default;

  // Read: opens an existing key (RegOpenKeyExA). Write: creates or opens it, non-volatile
  // (RegCreateKeyExA). False when that fails.
  virtual bool open(KeyAccess access) = 0;
  // Copies the value's bytes into `buffer` whatever its type and returns how many there
  // are; nothing when the value is missing or does not fit.
  virtual std::optional<std::size_t> query(std::string_view name, std::span<char> buffer) = 0;
  // Stores the bytes as a REG_SZ value.
  virtual void set(std::string_view name, std::span<const char> bytes) = 0;
  virtual void close() = 0;
};

// The leading decimal number of a stored text, read as "%d" reads it: blanks first, then an
// optional sign and digits (wrapping around 32 bits as the runtime does on overflow). Nothing
// when no digit follows. Reads no further than the bytes given, so a text without its zero ends
// at the buffer's end.
std::optional<std::int32_t> ParseStoredNumber(std::span<const char> bytes);

// The "%d" text of a value in its 10-byte stored form.
std::array<char, StoredValueSize> StoredText(std::int32_t value);

// Reads the settings into `settings`: "Flocken", "Wind" and "Logo" start from what `settings`
// holds, the others from their first defaults.
void LoadSettings(SettingsRegistry& registry, SceneSettings& settings);

// Puts out-of-range values right in `settings` and writes all nine.
void SaveSettings(SettingsRegistry& registry, SceneSettings& settings);

}  // namespace rain
