/*
 * Combines two readings of one flag: either source alone can turn the answer on, and a failed read
 * counts as off.
 */
#include "high_contrast.h"

#include <windows.h>

#include <cwchar>

namespace kestrune::win32 {

bool HighContrastOn() {
  HIGHCONTRASTW contrast{};
  contrast.cbSize = sizeof contrast;
  if (SystemParametersInfoW(SPI_GETHIGHCONTRAST, sizeof contrast, &contrast, 0) &&
      (contrast.dwFlags & HCF_HIGHCONTRASTON)) {
    return true;
  }
  wchar_t flags[16] = {};
  DWORD size = sizeof flags - sizeof(wchar_t);
  if (RegGetValueW(HKEY_CURRENT_USER, L"Control Panel\\Accessibility\\HighContrast", L"Flags", RRF_RT_REG_SZ, nullptr,
                   flags, &size) != ERROR_SUCCESS) {
    return false;
  }
  // The value is decimal text: "127" has the lowest bit set and gives true, "126" gives false.
  return (std::wcstoul(flags, nullptr, 10) & HCF_HIGHCONTRASTON) != 0;
}

}  // namespace kestrune::win32
