#pragma once
// A picture file (JPEG, BMP, GIF, ...) decoded by the system's own picture loader into a
// bitmap the program owns.

#include <windows.h>

#include <string>
#include <utility>

namespace kestrune::win32 {

// A bitmap from CreateDIBSection or CopyImage, deleted with the owner.
class OwnedBitmap {
 public:
  OwnedBitmap() = default;
  explicit OwnedBitmap(HBITMAP bitmap) : bitmap_(bitmap) {}
  OwnedBitmap(OwnedBitmap&& other) noexcept : bitmap_(std::exchange(other.bitmap_, nullptr)) {}
  OwnedBitmap& operator=(OwnedBitmap&& other) noexcept {
    if (this != &other) {
      reset();
      bitmap_ = std::exchange(other.bitmap_, nullptr);
    }
    return *this;
  }
  OwnedBitmap(const OwnedBitmap&) = delete;
  OwnedBitmap& operator=(const OwnedBitmap&) = delete;
  ~OwnedBitmap() { reset(); }

  HBITMAP get() const { return bitmap_; }
  explicit operator bool() const { return bitmap_ != nullptr; }
  void reset() {
    if (bitmap_) DeleteObject(bitmap_);
    bitmap_ = nullptr;
  }

 private:
  HBITMAP bitmap_ = nullptr;
};

struct Picture {
  OwnedBitmap bitmap;
  SIZE size = {0, 0};  // pixels

  explicit operator bool() const { return static_cast<bool>(bitmap); }
};

// The decoded picture, or an empty one when the file is missing, unreadable, not a picture
// or larger than a button picture can sensibly be.
Picture LoadPictureFile(const std::wstring& path);

}  // namespace kestrune::win32
