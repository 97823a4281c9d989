// Compiled only in the Windows builds.
#include <windows.h>

#include <algorithm>
#include <system_error>

#include "file_store.h"

namespace kestrune {
namespace {

class FileHandle {
 public:
  explicit FileHandle(HANDLE handle) : handle_(handle) {}
  ~FileHandle() {
    if (handle_ != INVALID_HANDLE_VALUE) CloseHandle(handle_);
  }
  FileHandle(const FileHandle&) = delete;
  FileHandle& operator=(const FileHandle&) = delete;

  HANDLE get() const { return handle_; }
  bool Close() {
    const HANDLE handle = handle_;
    handle_ = INVALID_HANDLE_VALUE;
    return CloseHandle(handle) != 0;
  }

 private:
  HANDLE handle_;
};

// A step the test hook fails behaves as an I/O error of the disk.
bool Injected(ReplaceStep step) {
  if (BeforeReplaceStep(step) == StepFault::None) return false;
  SetLastError(ERROR_WRITE_FAULT);
  return true;
}

}  // namespace

std::optional<std::vector<std::uint8_t>> ReadFileBytes(const std::filesystem::path& file) {
  FileHandle handle(CreateFileW(file.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
  if (handle.get() == INVALID_HANDLE_VALUE) return std::nullopt;
  // Read straight into the result, one byte more than the file's length so that the read
  // which finds the end needs no more room; a file that grows meanwhile is read to its end.
  LARGE_INTEGER size{};
  const std::size_t expected =
      GetFileSizeEx(handle.get(), &size) && size.QuadPart > 0 ? static_cast<std::size_t>(size.QuadPart) : 0;
  std::vector<std::uint8_t> bytes(expected + 1);
  std::size_t filled = 0;
  for (;;) {
    if (filled == bytes.size()) bytes.resize(std::max<std::size_t>(bytes.size() * 2, 65536));
    const DWORD wanted = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - filled, 1u << 30));
    DWORD read = 0;
    if (!ReadFile(handle.get(), bytes.data() + filled, wanted, &read, nullptr)) return std::nullopt;
    if (read == 0) break;
    filled += read;
  }
  bytes.resize(filled);
  return bytes;
}

FilePieceReader::FilePieceReader(const std::filesystem::path& file)
    : handle_(
          reinterpret_cast<std::intptr_t>(CreateFileW(file.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                                      nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr))),
      opened_(reinterpret_cast<HANDLE>(handle_) != INVALID_HANDLE_VALUE) {}

FilePieceReader::~FilePieceReader() {
  if (opened_) CloseHandle(reinterpret_cast<HANDLE>(handle_));
}

std::optional<std::span<const std::uint8_t>> FilePieceReader::Next(std::size_t wanted) {
  if (buffer_.size() < wanted) buffer_.resize(wanted);
  std::size_t filled = 0;
  while (filled < wanted) {
    DWORD read = 0;
    if (!ReadFile(reinterpret_cast<HANDLE>(handle_), buffer_.data() + filled,
                  static_cast<DWORD>(std::min<std::size_t>(wanted - filled, 1u << 30)), &read, nullptr)) {
      return std::nullopt;
    }
    if (read == 0) break;
    filled += read;
  }
  return std::span<const std::uint8_t>(buffer_.data(), filled);
}

bool ReplaceFileContents(const std::filesystem::path& file, std::size_t size, const FilePieceSource& piece) {
  const std::filesystem::path temporary = PrepareReplacement(file);
  {
    if (Injected(ReplaceStep::CreateTemporary)) return false;
    FileHandle handle(
        CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (handle.get() == INVALID_HANDLE_VALUE) return false;
    // One write per piece in the normal case; a short write goes on from where it stopped.
    std::size_t written = 0;
    std::size_t pieceStart = 0;
    std::size_t pieceEnd = 0;
    const std::uint8_t* bytes = nullptr;
    bool ok = true;
    while (ok && written < size) {
      ok = !Injected(ReplaceStep::Write);
      if (!ok) break;
      if (written == pieceEnd) {
        pieceStart = written;
        pieceEnd = written + std::min(size - written, ReplaceWriteChunk);
        bytes = piece(pieceStart, pieceEnd - pieceStart);
      }
      DWORD chunk = 0;
      ok = WriteFile(handle.get(), bytes + (written - pieceStart), static_cast<DWORD>(pieceEnd - written), &chunk,
                     nullptr) &&
           chunk > 0;
      written += chunk;
    }
    ok = ok && !Injected(ReplaceStep::FlushFile) && FlushFileBuffers(handle.get());
    ok = ok && !Injected(ReplaceStep::CloseFile);
    ok = handle.Close() && ok;
    if (!ok) {
      DeleteFileW(temporary.c_str());
      return false;
    }
  }
  // The write-through move is flushed with the folder entry it changes: no folder step here.
  if (Injected(ReplaceStep::Rename) ||
      !MoveFileExW(temporary.c_str(), file.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    DeleteFileW(temporary.c_str());
    return false;
  }
  return true;
}

}  // namespace kestrune
