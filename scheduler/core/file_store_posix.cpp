#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <system_error>

#include "file_store.h"

namespace kestrune {
namespace {

class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  ~FileDescriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;

  int get() const { return fd_; }
  bool Close() {
    const int fd = fd_;
    fd_ = -1;
    return ::close(fd) == 0;
  }

 private:
  int fd_;
};

// A step the test hook fails behaves as an I/O error of the disk.
bool Injected(ReplaceStep step) {
  if (BeforeReplaceStep(step) == StepFault::None) return false;
  errno = EIO;
  return true;
}

// One write per piece in the normal case; a short write goes on from where it stopped.
bool WriteAll(int fd, std::size_t size, const FilePieceSource& source) {
  std::size_t written = 0;
  std::size_t pieceStart = 0;
  std::size_t pieceEnd = 0;
  const std::uint8_t* piece = nullptr;
  while (written < size) {
    if (Injected(ReplaceStep::Write)) return false;
    if (written == pieceEnd) {
      pieceStart = written;
      pieceEnd = written + std::min(size - written, ReplaceWriteChunk);
      piece = source(pieceStart, pieceEnd - pieceStart);
    }
    const ssize_t result = ::write(fd, piece + (written - pieceStart), pieceEnd - written);
    if (result < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    written += static_cast<std::size_t>(result);
  }
  return true;
}

// Some file systems cannot flush a folder at all (EINVAL); there is nothing more to do
// there, so that is no failure.
bool FlushFolder(const std::filesystem::path& folder) {
  if (Injected(ReplaceStep::FlushFolder)) return false;
  FileDescriptor fd(::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (fd.get() < 0) return false;
  return ::fsync(fd.get()) == 0 || errno == EINVAL;
}

}  // namespace

std::optional<std::vector<std::uint8_t>> ReadFileBytes(const std::filesystem::path& file) {
  FileDescriptor fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC));
  if (fd.get() < 0) return std::nullopt;
  // Read straight into the result, one byte more than the file's length so that the read
  // which finds the end needs no more room; a file that grows meanwhile is read to its end.
  struct stat status {};
  const std::size_t expected =
      ::fstat(fd.get(), &status) == 0 && status.st_size > 0 ? static_cast<std::size_t>(status.st_size) : 0;
  std::vector<std::uint8_t> bytes(expected + 1);
  std::size_t filled = 0;
  for (;;) {
    if (filled == bytes.size()) bytes.resize(std::max<std::size_t>(bytes.size() * 2, 65536));
    const ssize_t result = ::read(fd.get(), bytes.data() + filled, bytes.size() - filled);
    if (result < 0) {
      if (errno == EINTR) continue;
      return std::nullopt;
    }
    if (result == 0) break;
    filled += static_cast<std::size_t>(result);
  }
  bytes.resize(filled);
  return bytes;
}

FilePieceReader::FilePieceReader(const std::filesystem::path& file)
    : handle_(::open(file.c_str(), O_RDONLY | O_CLOEXEC)), opened_(handle_ >= 0) {}

FilePieceReader::~FilePieceReader() {
  if (opened_) ::close(static_cast<int>(handle_));
}

std::optional<std::span<const std::uint8_t>> FilePieceReader::Next(std::size_t wanted) {
  if (buffer_.size() < wanted) buffer_.resize(wanted);
  std::size_t filled = 0;
  while (filled < wanted) {
    const ssize_t result = ::read(static_cast<int>(handle_), buffer_.data() + filled, wanted - filled);
    if (result < 0) {
      if (errno == EINTR) continue;
      return std::nullopt;
    }
    if (result == 0) break;
    filled += static_cast<std::size_t>(result);
  }
  return std::span<const std::uint8_t>(buffer_.data(), filled);
}

bool ReplaceFileContents(const std::filesystem::path& file, std::size_t size, const FilePieceSource& piece) {
  const std::filesystem::path temporary = PrepareReplacement(file);
  std::error_code error;
  {
    if (Injected(ReplaceStep::CreateTemporary)) return false;
    FileDescriptor fd(::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
    if (fd.get() < 0) return false;
    const bool written = WriteAll(fd.get(), size, piece) && !Injected(ReplaceStep::FlushFile) && ::fsync(fd.get()) == 0;
    if (!written || Injected(ReplaceStep::CloseFile) || !fd.Close()) {
      std::filesystem::remove(temporary, error);
      return false;
    }
  }
  if (Injected(ReplaceStep::Rename) || ::rename(temporary.c_str(), file.c_str()) != 0) {
    std::filesystem::remove(temporary, error);
    return false;
  }
  // The rename itself lives in the folder: until the folder is flushed a power loss can
  // still bring the old file back, so the save has not succeeded before that.
  return FlushFolder(file.parent_path());
}

}  // namespace kestrune
