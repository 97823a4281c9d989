#pragma once

namespace kestrune::win32 {

// Whether a high-contrast theme is on: the system's answer, or the flag the system keeps
// for it under the user's accessibility settings (where the system reads its theme from
// and does not answer the question itself). Read anew each time: a theme can be switched
// while the program runs.
bool HighContrastOn();

}  // namespace kestrune::win32
