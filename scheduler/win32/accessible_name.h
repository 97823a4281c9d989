#pragma once
#include <windows.h>

#include <string_view>

namespace kestrune::win32 {

// Gives a control the name a screen reader speaks for it in place of the one the system
// would read from its text or label, leaving what is shown alone. Best effort: where the
// system has no annotation service the control keeps its usual name.
void SetAccessibleName(HWND control, std::wstring_view name);

}  // namespace kestrune::win32
