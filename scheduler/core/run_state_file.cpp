/*
 * Stores the user's choices about task runs as a small text file and reads them back. Saving
 * encodes the list and replaces the file; loading reads the bytes, splits them into lines and
 * decodes each by itself. Encoder and decoder share the header, the two state words and the field
 * order, so a change to one needs the same change in the other.
 */
#include "run_state_file.h"

#include <charconv>
#include <optional>
#include <string>
#include <string_view>

#include "file_store.h"

namespace kestrune {
namespace {

constexpr std::string_view kHeader = "kestrune-runs 1";
constexpr std::string_view kPostponed = "postponed";
constexpr std::string_view kCancelled = "cancelled";

void AppendHex(std::string& out, std::string_view text) {
  constexpr char digits[] = "0123456789abcdef";
  // Unsigned, because a byte above 127 in a signed char would give a negative index into the
  // digits.
  for (unsigned char c : text) {
    out += digits[c >> 4];
    out += digits[c & 15];
  }
}

std::optional<std::string> FromHex(std::string_view hex) {
  if (hex.size() % 2 != 0) return std::nullopt;
  std::string text;
  text.reserve(hex.size() / 2);
  for (std::size_t i = 0; i < hex.size(); i += 2) {
    unsigned value = 0;
    const auto [end, error] = std::from_chars(hex.data() + i, hex.data() + i + 2, value, 16);
    // Parsing stops at the first character that is no hex digit, so "4g" would pass as 4 without
    // the check on the end.
    if (error != std::errc() || end != hex.data() + i + 2) return std::nullopt;
    text += static_cast<char>(value);
  }
  return text;
}

std::optional<std::int64_t> Number(std::string_view text) {
  std::int64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole text must be the number: an empty field or trailing characters make it unreadable.
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// Gives one part more than there are separators, empty ones included; an empty line gives one
// empty part.
std::vector<std::string_view> Split(std::string_view line, char separator) {
  std::vector<std::string_view> parts;
  for (;;) {
    const std::size_t at = line.find(separator);
    parts.push_back(line.substr(0, at));
    if (at == std::string_view::npos) return parts;
    line.remove_prefix(at + 1);
  }
}

std::optional<KeptRun> DecodeLine(std::string_view line) {
  const std::vector<std::string_view> parts = Split(line, '\t');
  // State, day, due time and five texts make eight; the ninth is the empty part after the last
  // tab.
  if (parts.size() != 9) return std::nullopt;
  KeptRun run;
  if (parts[0] == kCancelled) {
    run.cancelled = true;
  } else if (parts[0] != kPostponed) {
    return std::nullopt;
  }
  const auto day = Number(parts[1]);
  const auto due = Number(parts[2]);
  if (!day || !due) return std::nullopt;
  run.day = *day;
  run.due = run.cancelled ? 0 : *due;  // a cancelled run has no time
  // Same order as in EncodeKeptRuns; the texts carry no names, so a different order would swap
  // them silently.
  std::string* fields[] = {&run.task.Mode, &run.task.From, &run.task.To, &run.task.At, &run.task.Action};
  for (std::size_t i = 0; i < 5; ++i) {
    auto text = FromHex(parts[3 + i]);
    if (!text) return std::nullopt;
    *fields[i] = std::move(*text);
  }
  if (!parts[8].empty()) return std::nullopt;  // the line ends with its separator
  return run;
}

}  // namespace

std::filesystem::path RunStatePath(const std::filesystem::path& programFolder) {
  return programFolder / "date" / "runs.dat";
}

std::vector<std::uint8_t> EncodeKeptRuns(const std::vector<KeptRun>& runs) {
  std::string text(kHeader);
  text += '\n';
  for (const KeptRun& run : runs) {
    text += run.cancelled ? kCancelled : kPostponed;
    text += '\t' + std::to_string(run.day) + '\t' + std::to_string(run.cancelled ? 0 : run.due) + '\t';
    for (const std::string* field : {&run.task.Mode, &run.task.From, &run.task.To, &run.task.At, &run.task.Action}) {
      AppendHex(text, *field);
      text += '\t';
    }
    text += '\n';
  }
  return {text.begin(), text.end()};
}

std::vector<KeptRun> DecodeKeptRuns(const std::vector<std::uint8_t>& bytes) {
  const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  std::vector<KeptRun> runs;
  const std::vector<std::string_view> lines = Split(text, '\n');
  // The first line must match exactly; otherwise nothing in the file is read.
  if (lines.empty() || lines[0] != kHeader) return runs;
  for (std::size_t i = 1; i < lines.size(); ++i) {
    // The newline after the last run leaves an empty last line, which fails the part count and is
    // skipped.
    if (auto run = DecodeLine(lines[i])) runs.push_back(std::move(*run));
  }
  return runs;
}

bool SaveKeptRuns(const std::filesystem::path& file, const std::vector<KeptRun>& runs) {
  if (runs.empty()) return RemoveFileIfExists(file);
  const std::vector<std::uint8_t> bytes = EncodeKeptRuns(runs);
  return ReplaceFileContents(file, bytes);
}

std::vector<KeptRun> LoadKeptRuns(const std::filesystem::path& file) {
  const auto bytes = ReadFileBytes(file);
  if (!bytes) return {};
  return DecodeKeptRuns(*bytes);
}

}  // namespace kestrune
