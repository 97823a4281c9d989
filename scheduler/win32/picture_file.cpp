#include "picture_file.h"

#include <objbase.h>
#include <ocidl.h>
#include <olectl.h>

#include <utility>

namespace kestrune::win32 {

namespace {

// Button pictures are a few kilobytes; anything this big is not one, and is not read whole.
constexpr DWORD kLargestPictureFile = 16u * 1024u * 1024u;

class FileHandle {
 public:
  explicit FileHandle(HANDLE handle) : handle_(handle) {}
  FileHandle(const FileHandle&) = delete;
  FileHandle& operator=(const FileHandle&) = delete;
  ~FileHandle() {
    if (handle_ != INVALID_HANDLE_VALUE) CloseHandle(handle_);
  }
  HANDLE get() const { return handle_; }
  explicit operator bool() const { return handle_ != INVALID_HANDLE_VALUE; }

 private:
  HANDLE handle_;
};

// Movable memory from GlobalAlloc, freed unless a stream took it over.
class GlobalMemory {
 public:
  explicit GlobalMemory(SIZE_T bytes) : memory_(bytes > 0 ? GlobalAlloc(GMEM_MOVEABLE, bytes) : nullptr) {}
  GlobalMemory(GlobalMemory&& other) noexcept : memory_(other.release()) {}
  GlobalMemory& operator=(GlobalMemory&&) = delete;
  GlobalMemory(const GlobalMemory&) = delete;
  GlobalMemory& operator=(const GlobalMemory&) = delete;
  ~GlobalMemory() {
    if (memory_) GlobalFree(memory_);
  }
  HGLOBAL get() const { return memory_; }
  HGLOBAL release() { return std::exchange(memory_, nullptr); }
  explicit operator bool() const { return memory_ != nullptr; }

 private:
  HGLOBAL memory_;
};

// The pointer from GlobalLock, unlocked with the scope.
class GlobalLockScope {
 public:
  explicit GlobalLockScope(HGLOBAL memory) : memory_(memory), data_(GlobalLock(memory)) {}
  GlobalLockScope(const GlobalLockScope&) = delete;
  GlobalLockScope& operator=(const GlobalLockScope&) = delete;
  ~GlobalLockScope() {
    if (data_) GlobalUnlock(memory_);
  }
  void* data() const { return data_; }

 private:
  HGLOBAL memory_;
  void* data_;
};

// One reference to a COM object, released with the owner.
template <typename Interface>
class ComReference {
 public:
  ComReference() = default;
  ComReference(const ComReference&) = delete;
  ComReference& operator=(const ComReference&) = delete;
  ~ComReference() {
    if (object_) object_->Release();
  }
  Interface* get() const { return object_; }
  Interface* operator->() const { return object_; }
  Interface** out() { return &object_; }
  explicit operator bool() const { return object_ != nullptr; }

 private:
  Interface* object_ = nullptr;
};

// The picture loader may create COM objects on this thread; a thread that already entered an
// apartment of another kind keeps it, and only a successful entry is undone here.
class ComApartment {
 public:
  ComApartment() : entered_(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) {}
  ComApartment(const ComApartment&) = delete;
  ComApartment& operator=(const ComApartment&) = delete;
  ~ComApartment() {
    if (entered_) CoUninitialize();
  }

 private:
  bool entered_;
};

// The whole file in movable global memory, the form a picture stream reads.
GlobalMemory ReadWholeFile(const std::wstring& path, DWORD& size) {
  size = 0;
  FileHandle file(
      CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) return GlobalMemory(0);
  LARGE_INTEGER length = {};
  if (!GetFileSizeEx(file.get(), &length) || length.QuadPart <= 0 || length.QuadPart > kLargestPictureFile) {
    return GlobalMemory(0);
  }
  const DWORD bytes = static_cast<DWORD>(length.QuadPart);
  GlobalMemory memory(bytes);
  if (!memory) return memory;
  DWORD read = 0;
  {
    GlobalLockScope lock(memory.get());
    if (!lock.data() || !ReadFile(file.get(), lock.data(), bytes, &read, nullptr)) read = 0;
  }
  if (read != bytes) return GlobalMemory(0);
  size = bytes;
  return memory;
}

}  // namespace

Picture LoadPictureFile(const std::wstring& path) {
  Picture result;
  DWORD size = 0;
  GlobalMemory memory = ReadWholeFile(path, size);
  if (!memory || size == 0) return result;

  ComApartment apartment;
  ComReference<IStream> stream;
  if (FAILED(CreateStreamOnHGlobal(memory.get(), TRUE, stream.out()))) return result;
  memory.release();  // the stream frees it now

  ComReference<IPicture> picture;
  if (FAILED(OleLoadPicture(stream.get(), static_cast<LONG>(size), FALSE, IID_IPicture,
                            reinterpret_cast<void**>(picture.out())))) {
    return result;
  }
  SHORT type = PICTYPE_NONE;
  OLE_HANDLE handle = 0;
  if (FAILED(picture->get_Type(&type)) || type != PICTYPE_BITMAP || FAILED(picture->get_Handle(&handle)) ||
      handle == 0) {
    return result;
  }
  // The picture object owns its bitmap and deletes it with itself; keep a copy of our own.
  HBITMAP decoded = reinterpret_cast<HBITMAP>(static_cast<UINT_PTR>(handle));
  BITMAP info = {};
  if (GetObjectW(decoded, sizeof(info), &info) == 0 || info.bmWidth <= 0 || info.bmHeight == 0) {
    return result;
  }
  win32common::gdi::Bitmap copy(static_cast<HBITMAP>(CopyImage(decoded, IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION)));
  if (!copy) return result;
  result.bitmap = std::move(copy);
  result.size = {info.bmWidth, info.bmHeight < 0 ? -info.bmHeight : info.bmHeight};
  return result;
}

}  // namespace kestrune::win32
