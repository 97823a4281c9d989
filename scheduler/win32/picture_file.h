#pragma once
// A picture file (JPEG, BMP, GIF, ...) decoded by the system's own picture loader into a
// bitmap the program owns.

#include <windows.h>

#include <string>

#include "gdi_handles.h"

namespace kestrune::win32 {

struct Picture {
  win32common::gdi::Bitmap bitmap;
  SIZE size = {0, 0};  // pixels

  explicit operator bool() const { return static_cast<bool>(bitmap); }
};

// The decoded picture, or an empty one when the file is missing, unreadable, not a picture
// or larger than a button picture can sensibly be.
Picture LoadPictureFile(const std::wstring& path);

}  // namespace kestrune::win32
