/*
 * Shared helpers for the driver's command handlers: they turn text arguments into values, wait for
 * conditions and write window data as JSON. Bad input is reported by throwing CommandError, so a
 * handler can use a returned value without checking it for a parse failure.
 */
#include "commands.h"

#include <cwchar>

namespace {

constexpr DWORD kPollIntervalMs = 25;

}  // namespace

HWND ParseHandle(const std::wstring& text) {
  wchar_t* end = nullptr;
  unsigned long long value = wcstoull(text.c_str(), &end, 0);
  // Empty text needs its own test, because parsing then stops at the terminator just as it does
  // after a complete number. Base 0 takes both 500 and 0x1F4 for the same handle.
  if (text.empty() || *end != L'\0') throw CommandError{"not a window handle: " + Utf8(text)};
  return reinterpret_cast<HWND>(static_cast<UINT_PTR>(value));
}

HWND ParseWindow(const std::wstring& text) {
  HWND hwnd = ParseHandle(text);
  if (!IsWindow(hwnd)) throw CommandError{"no such window: " + Utf8(text)};
  return hwnd;
}

long ParseNumber(const std::wstring& text) {
  wchar_t* end = nullptr;
  long value = wcstol(text.c_str(), &end, 0);
  if (text.empty() || *end != L'\0') throw CommandError{"not a number: " + Utf8(text)};
  return value;
}

void RequireArgs(const Args& args, size_t min, size_t max, const char* usage) {
  if (args.size() < min || args.size() > max) throw CommandError{std::string("usage: ") + usage};
}

// Polls `done` until it holds or `timeoutMs` passes.
bool WaitFor(DWORD timeoutMs, const std::function<bool()>& done) {
  DWORD start = GetTickCount();
  for (;;) {
    // Tested before the clock, so even a timeout of 0 checks the condition once.
    if (done()) return true;
    // Unsigned subtraction survives the tick count wrapping: from 0xFFFFFFF0 to 0x10 gives 32 ms.
    if (GetTickCount() - start >= timeoutMs) return false;
    Sleep(kPollIntervalMs);
  }
}

void WriteHandle(JsonWriter& json, const char* key, HWND hwnd) {
  // Written as a plain integer, which ParseHandle accepts back as an argument.
  json.Key(key).Number(static_cast<std::int64_t>(reinterpret_cast<UINT_PTR>(hwnd)));
}

void WriteRect(JsonWriter& json, const char* key, const RECT& r) {
  json.Key(key).BeginArray().Number(r.left).Number(r.top).Number(r.right).Number(r.bottom).EndArray();
}

void WriteWindow(JsonWriter& json, const WindowInfo& info) {
  json.BeginObject();
  WriteHandle(json, "hwnd", info.hwnd);
  WriteHandle(json, "parent", info.parent);
  json.Key("class").String(Utf8(info.className));
  json.Key("text").String(Utf8(info.text));
  json.Key("id").Number(info.controlId);
  json.Key("pid").Number(info.processId);
  json.Key("visible").Bool(info.visible);
  json.Key("enabled").Bool(info.enabled);
  json.Key("topmost").Bool(info.topmost);
  WriteRect(json, "rect", info.rect);
  json.EndObject();
}
