/*
 * Holds the steps of file replacement that are the same on every platform, and small helpers built
 * on them.
 */
#include <system_error>

#include "file_store.h"

namespace kestrune {
namespace {

ReplaceStepHook replaceStepHook = nullptr;

}  // namespace

void SetReplaceStepHook(ReplaceStepHook hook) { replaceStepHook = hook; }

StepFault BeforeReplaceStep(ReplaceStep step) { return replaceStepHook ? replaceStepHook(step) : StepFault::None; }

bool ReplaceFileContents(const std::filesystem::path& file, std::span<const std::uint8_t> bytes) {
  // Pieces point straight into the caller's bytes; nothing is copied here.
  return ReplaceFileContents(file, bytes.size(),
                             [bytes](std::size_t offset, std::size_t) { return bytes.data() + offset; });
}

std::filesystem::path PrepareReplacement(const std::filesystem::path& file) {
  std::error_code error;
  const std::filesystem::path folder = file.parent_path();
  // A failure here is not reported; it shows when the caller cannot open the temporary file.
  if (!folder.empty()) std::filesystem::create_directories(folder, error);
  std::filesystem::path temporary = file;
  temporary += ".tmp";
  return temporary;
}

bool RemoveFileIfExists(const std::filesystem::path& file) {
  std::error_code error;
  std::filesystem::remove(file, error);
  return !error;
}

void CreateFileIfMissing(const std::filesystem::path& file) {
  std::error_code error;
  // If existence cannot be determined, nothing is written, since a replacement would empty a file
  // that is there.
  if (std::filesystem::exists(file, error) || error) return;
  ReplaceFileContents(file, {});
}

}  // namespace kestrune
