#include "savers/rain/win32/windows_desktop.h"

namespace rain {
namespace {

HWND WindowOf(WindowList::Handle handle) { return reinterpret_cast<HWND>(handle); }
WindowList::Handle HandleOf(HWND window) { return reinterpret_cast<WindowList::Handle>(window); }

}  // namespace

savers::Rect WindowsDesktop::clientRect() {
    RECT client{};
    GetClientRect(GetDesktopWindow(), &client);
    return {client.left, client.top, client.right, client.bottom};
}

// Runs while the saver window is being created and not yet shown, so the copy holds the
// user's desktop with all its windows.
std::unique_ptr<savers::Canvas> WindowsDesktop::capture() {
    const HWND desktop = GetDesktopWindow();
    const savers::gdi::WindowDC screen(desktop);
    if (!screen) return nullptr;
    const savers::Rect client = clientRect();
    auto snapshot = savers::GdiCanvas::createBitmap(screen.get(), client.width(), client.height(),
                                                    savers::BitmapStart::Undefined);
    if (!snapshot) return nullptr;
    BitBlt(snapshot->dc(), 0, 0, client.width(), client.height(), screen.get(), 0, 0, SRCCOPY);
    return snapshot;
}

WindowList::Handle WindowsZOrder::top() { return HandleOf(GetTopWindow(GetDesktopWindow())); }
WindowList::Handle WindowsZOrder::next(Handle window) { return HandleOf(GetWindow(WindowOf(window), GW_HWNDNEXT)); }
WindowList::Handle WindowsZOrder::previous(Handle window) {
    return HandleOf(GetWindow(WindowOf(window), GW_HWNDPREV));
}
bool WindowsZOrder::visible(Handle window) { return IsWindowVisible(WindowOf(window)) != FALSE; }
savers::Rect WindowsZOrder::screenRect(Handle window) {
    RECT rect{};
    GetWindowRect(WindowOf(window), &rect);
    return {rect.left, rect.top, rect.right, rect.bottom};
}

std::unique_ptr<savers::Canvas> CompatibleBackBuffers::make(int width, int height) {
    return savers::GdiCanvas::createBitmap(window_, width, height, savers::BitmapStart::Undefined);
}

}  // namespace rain
