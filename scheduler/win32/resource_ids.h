#pragma once
// Resource ids of kestrune.exe, shared by the .rc file and the code.

#define IDI_KESTRUNE 1
