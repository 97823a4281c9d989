// The saver window of the fireworks: it clears the screen when the background is erased and
// leaves all drawing to a frame thread, which runs the dusk glow and then one fireworks frame
// every 25 ms until the window goes.
#include "frame_thread.h"
#include "pyrelle_scene.h"
#include "screen_saver.h"
#include "win32/gdi_canvas.h"

#include <atomic>
#include <mutex>

const savers::host::HostSettings ScreenSaverHostSettings{
    savers::host::FullScreenArea::PrimaryScreen,
    savers::host::SystemNotices::Ignored,
    savers::host::ConfigureHandleSyntax::Ignored,
};

namespace {

// Both threads use the scene: the window thread sets it up on every background erase while the
// frame thread draws. One lock around each set-up and each frame keeps the client rectangle,
// size class and generator seed consistent within a frame.
pyrelle::PyrelleScene g_scene;
std::mutex g_sceneLock;

HANDLE g_frameThread = nullptr;
std::atomic<bool> g_stopRequested{false};
std::atomic<bool> g_threadDone{false};

savers::Rect ClientRectangle(HWND window) {
  RECT client{};
  GetClientRect(window, &client);
  return {0, 0, client.right, client.bottom};
}

void SetUpScreenOf(HWND window) {
  const std::lock_guard<std::mutex> lock(g_sceneLock);
  const win32common::gdi::WindowDC dc(window);
  const savers::Rect client = ClientRectangle(window);
  if (dc) {
    savers::GdiCanvas canvas(dc.get(), client.width(), client.height());
    pyrelle::SetUpScreen(g_scene, GetTickCount(), client, &canvas);
  } else {
    pyrelle::SetUpScreen(g_scene, GetTickCount(), client, nullptr);
  }
}

void RunFrameOn(HWND window) {
  const std::lock_guard<std::mutex> lock(g_sceneLock);
  const win32common::gdi::WindowDC dc(window);
  if (!dc) {
    pyrelle::RunFrame(g_scene, nullptr);
    return;
  }
  const savers::Rect& client = g_scene.fireworks.show.client;
  savers::GdiCanvas canvas(dc.get(), client.width(), client.height());
  pyrelle::RunFrame(g_scene, &canvas);
}

// Milliseconds from `now` until FrameDue holds again for a frame at `last`: the frame thread
// sleeps that long at once rather than waking every millisecond to ask, so frames keep their
// times and the idle thread costs nothing. A stop request waits at most one frame interval.
DWORD MillisecondsUntilDue(DWORD now, DWORD last) {
  DWORD wait = 1;
  while (wait < 1000 && !pyrelle::FrameDue(now + wait, last)) ++wait;
  return wait;
}

DWORD WINAPI FrameThread(LPVOID parameter) {
  const HWND window = static_cast<HWND>(parameter);
  DWORD now = 0;
  DWORD last = 0;
  pyrelle::RunFrameLoop(
      g_stopRequested, [&now] { return now = GetTickCount(); },
      [&now, &last] { SleepEx(MillisecondsUntilDue(now, last), TRUE); },
      [&now, &last, window] {
        last = now;
        RunFrameOn(window);
      });
  g_threadDone.store(true);
  return 0;
}

void StartFrameThread(HWND window) {
  if (g_frameThread || g_stopRequested.load()) return;
  g_frameThread = CreateThread(nullptr, 0, FrameThread, window, 0, nullptr);
  if (!g_frameThread) {
    // Nothing will ever be drawn, and the window need not wait for anything.
    g_stopRequested.store(true);
    g_threadDone.store(true);
  }
}

void StopFrameThread() {
  const pyrelle::FrameThreadStart start =
      g_frameThread ? pyrelle::FrameThreadStart::Started : pyrelle::FrameThreadStart::NeverStarted;
  pyrelle::RequestStopAndWait(g_stopRequested, g_threadDone, start, GetTickCount, [] { SleepEx(1, TRUE); });
  if (g_frameThread) {
    CloseHandle(g_frameThread);
    g_frameThread = nullptr;
  }
}

}  // namespace

extern "C" __declspec(dllexport) LRESULT WINAPI
    ScreenSaverProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_ERASEBKGND:
      SetUpScreenOf(window);
      StartFrameThread(window);
      return 0;
    case WM_DESTROY:
      StopFrameThread();
      break;
    default:
      break;
  }
  return DefScreenSaverProc(window, message, wParam, lParam);
}

extern "C" BOOL WINAPI RegisterDialogClasses(HANDLE) { return TRUE; }
