#pragma once
// Whole-file reads and crash-safe whole-file writes for the scheduler's data files.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kestrune {

// nullopt when the file does not exist or cannot be read.
std::optional<std::vector<std::uint8_t>> ReadFileBytes(const std::filesystem::path& file);

// Reads a file from its start a piece at a time into one buffer reused for every piece, so
// that a large file takes no memory of its size: in a fresh process every page of such
// memory costs a fault on first touch, and those faults were most of a long list's load.
class FilePieceReader {
 public:
  // Opened() tells whether the file exists and could be opened for reading.
  explicit FilePieceReader(const std::filesystem::path& file);
  ~FilePieceReader();
  FilePieceReader(const FilePieceReader&) = delete;
  FilePieceReader& operator=(const FilePieceReader&) = delete;

  bool Opened() const { return opened_; }
  // The file's next `wanted` bytes, fewer only where the file ends (empty after its end);
  // nullopt when the file could not be read. Valid until the next call.
  std::optional<std::span<const std::uint8_t>> Next(std::size_t wanted);

 private:
  std::intptr_t handle_ = -1;  // the platform's file descriptor or handle
  bool opened_ = false;
  std::vector<std::uint8_t> buffer_;
};

// Writes the bytes to a temporary file in the same folder, flushes it to the disk and
// then puts it in the place of the file in one step, so that a crash or power loss
// leaves either the old or the new file, never a half-written or missing one. Creates
// the folder when it is missing. False when the file could not be written; the old
// file is then untouched. Also false when the folder could not be flushed after the
// replacement: the new file is then in place but may not survive a power loss, and the
// caller must not tell the user it was saved.
bool ReplaceFileContents(const std::filesystem::path& file, std::span<const std::uint8_t> bytes);

// The same, for a file whose bytes are made while it is written: piece(offset, length) is
// asked for the pieces in order (each ReplaceWriteChunk bytes long but the last) and returns
// where those bytes lie, valid until its next call. A large file then passes through one
// small buffer that stays in the processor's cache on its way to the system, instead of
// being built whole in fresh memory first.
using FilePieceSource = std::function<const std::uint8_t*(std::size_t offset, std::size_t length)>;
bool ReplaceFileContents(const std::filesystem::path& file, std::size_t size, const FilePieceSource& piece);

// The system calls of a replacement, in order. Writes come in pieces of at most
// ReplaceWriteChunk bytes, one step each. Not every platform has every step: Windows
// replaces with a write-through move and has no folder of its own to flush.
enum class ReplaceStep { CreateTemporary, Write, FlushFile, CloseFile, Rename, FlushFolder };
inline constexpr std::size_t ReplaceWriteChunk = 1u << 16;

// For the tests that stop or fail a save part-way: called just before each step; Fail
// makes the step fail as a full or broken disk would. None (the program) by default.
enum class StepFault { None, Fail };
using ReplaceStepHook = StepFault (*)(ReplaceStep step);
void SetReplaceStepHook(ReplaceStepHook hook);
StepFault BeforeReplaceStep(ReplaceStep step);

// The temporary file a replacement is written to first, beside the file; creates the
// folder when it is missing.
std::filesystem::path PrepareReplacement(const std::filesystem::path& file);

// Removing a file that does not exist is not an error.
bool RemoveFileIfExists(const std::filesystem::path& file);

// Creates the file empty (and its folder) when it does not exist; leaves it alone otherwise.
void CreateFileIfMissing(const std::filesystem::path& file);

}  // namespace kestrune

namespace kestrune {

// Core text is UTF-8 on every platform; these keep paths from going through the
// system's ANSI code page on the way.
inline std::filesystem::path PathFromUtf8(std::string_view utf8) {
  return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

inline std::string Utf8FromPath(const std::filesystem::path& path) {
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

}  // namespace kestrune
