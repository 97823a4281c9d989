#include <system_error>

#include "scheduler/core/file_store.h"

namespace kestrune {

bool RemoveFileIfExists(const std::filesystem::path& file) {
  std::error_code error;
  std::filesystem::remove(file, error);
  return !error;
}

void CreateFileIfMissing(const std::filesystem::path& file) {
  std::error_code error;
  if (std::filesystem::exists(file, error) || error) return;
  ReplaceFileContents(file, {});
}

}  // namespace kestrune
