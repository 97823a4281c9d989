#pragma once
// What every command of the driver is made of: its arguments, its one-line JSON answer, the
// error that answers instead, and the table that maps a command's name to its handler.
#include <windows.h>

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "json_writer.h"
#include "utf16.h"
#include "window_query.h"

using win32common::Utf8;
using win32common::Wide;

using Args = std::vector<std::wstring>;

struct CommandError {
  std::string message;
};

using Handler = std::function<void(const Args&, JsonWriter&)>;
using CommandTable = std::map<std::wstring, Handler>;

// The table, by topic.
void AddWindowCommands(CommandTable& commands);
void AddInputCommands(CommandTable& commands);
void AddMessageCommands(CommandTable& commands);
void AddSystemCommands(CommandTable& commands);

HWND ParseHandle(const std::wstring& text);
// A handle that names a window that exists.
HWND ParseWindow(const std::wstring& text);
long ParseNumber(const std::wstring& text);
void RequireArgs(const Args& args, size_t min, size_t max, const char* usage);

// Polls `done` until it holds or `timeoutMs` passes.
bool WaitFor(DWORD timeoutMs, const std::function<bool()>& done);

void WriteHandle(JsonWriter& json, const char* key, HWND hwnd);
void WriteRect(JsonWriter& json, const char* key, const RECT& r);
void WriteWindow(JsonWriter& json, const WindowInfo& info);
