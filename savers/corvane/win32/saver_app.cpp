#include "saver_app.h"

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string_view>
#include <vector>

#include "core/saver_command.h"
#include "dialogs.h"
#include "flock_view.h"
#include "saver_window.h"

namespace corvane::win32 {
namespace {

constexpr wchar_t DebugTitle[] = L"Corvane Saver - Debug mode";

std::vector<std::string_view> commandArguments() {
  std::vector<std::string_view> arguments;
  for (int i = 1; i < __argc; ++i) arguments.emplace_back(__argv[i] ? __argv[i] : "");
  return arguments;
}

// Handles are sign-extended from their 32 significant bits.
HWND windowFromNumber(std::int32_t number) { return reinterpret_cast<HWND>(static_cast<INT_PTR>(number)); }

}  // namespace

bool SaverApp::runConfiguration() {
  ConfigDialog dialog(nullptr);
  setMainWindow(&dialog);
  dialog.doModal();
  setMainWindow(nullptr);
  return false;
}

bool SaverApp::openPreview(std::optional<std::int32_t> parentWindow) {
  // A missing number or one that names no window: there is nothing to draw into.
  if (!parentWindow) return false;
  HWND parent = windowFromNumber(*parentWindow);
  if (!IsWindow(parent)) return false;
  RECT client{};
  GetClientRect(parent, &client);
  auto* view = new FlockView;
  if (!view->createView(0, WS_CHILD | WS_VISIBLE, client, parent)) return false;
  setMainWindow(view);
  return true;
}

bool SaverApp::openFullScreen(int screenWidth, int screenHeight) {
  auto* window = new SaverWindow;
  // Made hidden and shown only once the other monitors are covered, so that their live
  // desktop never shows beside a running saver.
  if (!window->createView(WS_EX_TOPMOST, WS_POPUP, RECT{0, 0, screenWidth, screenHeight}, nullptr)) {
    return false;
  }
  setMainWindow(window);
  window->blankOtherMonitors();
  ShowWindow(window->handle(), SW_SHOW);
  // Started by a program in the background, the window may not get the foreground by
  // itself, and keys would then go to the window beneath it.
  SetForegroundWindow(window->handle());
  return true;
}

bool SaverApp::openDebugWindow(int screenWidth, int screenHeight) {
  auto* view = new FlockView;
  const RECT rect{0, 0, screenWidth / 3, static_cast<int>(static_cast<float>(screenHeight) * 0.33333334f)};
  if (!view->createView(0, WS_OVERLAPPEDWINDOW | WS_VISIBLE, rect, nullptr)) return false;
  SetWindowTextW(view->handle(), DebugTitle);
  setMainWindow(view);
  return true;
}

bool SaverApp::initInstance() {
  // No call for three-dimensional dialogs: every system this runs on draws them so.
  setRegistryKey(L"Corvane");

  const SaverCommand command = readSaverCommand(commandArguments());
  const int screenWidth = GetSystemMetrics(SM_CXSCREEN);
  const int screenHeight = GetSystemMetrics(SM_CYSCREEN);
  switch (command.mode) {
    case SaverMode::Configure:
      return runConfiguration();
    case SaverMode::Preview:
      return openPreview(command.parentWindow);
    case SaverMode::FullScreen:
      return openFullScreen(screenWidth, screenHeight);
    case SaverMode::Debug:
      return openDebugWindow(screenWidth, screenHeight);
    case SaverMode::None:
      return false;
  }
  return false;
}

}  // namespace corvane::win32

namespace {

corvane::win32::SaverApp saverApplication;

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) { return saverApplication.runProgram(); }
