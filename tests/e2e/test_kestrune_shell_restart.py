#!/usr/bin/env python3
"""The shell restarts (a crash or an update) and forgets every notification-area icon; it
then broadcasts its registered "TaskbarCreated" message. kestrune adds its icon again, so a
window hidden in the tray stays reachable. Wine here
has no shell to restart, so the driver takes the icon away and broadcasts the message as
the new shell would."""

from harness import expect, run_e2e, wait_until
from kestrune_app import Kestrune


def bar_screenshot(app, name):
    bar = [w for w in app.driver.windows() if w["class"] == "Shell_TrayWnd" and w["visible"]]
    crop = bar[0]["rect"] if bar else (0, app.session.height - 40, app.session.width, app.session.height)
    app.session.screenshot(name, crop=crop)


def test(session, paths):
    app = Kestrune(session, paths, tasks=[])
    wait_until(app.tray_icon_shown, 20, "the tray icon")
    app.driver.click(app.control("tray"))
    wait_until(lambda: not app.driver.describe(app.hwnd)["visible"], 20, "the window to hide to the tray")
    bar_screenshot(app, "icon-before")

    app.driver.tray_delete(app.hwnd)
    wait_until(lambda: not app.tray_icon_shown(), 10, "the icon to be gone with the old shell")
    bar_screenshot(app, "icon-lost")

    app.driver.broadcast(app.driver.register_message("TaskbarCreated"))
    wait_until(app.tray_icon_shown, 20, "the icon to come back for the new shell")
    bar_screenshot(app, "icon-back")
    expect(not app.driver.describe(app.hwnd)["visible"], "the window came out of the tray by itself")

    # The icon that came back is kestrune's own: its id is found again, and a second
    # broadcast leaves a single icon (the shell refuses a second add of the same id).
    app.driver.broadcast(app.driver.register_message("TaskbarCreated"))
    icon_id = app.driver.tray_delete(app.hwnd)
    wait_until(lambda: not app.tray_icon_shown(), 10, "the one icon to go")
    app.driver.broadcast(app.driver.register_message("TaskbarCreated"))
    wait_until(app.tray_icon_shown, 20, "the icon to come back again")
    expect(icon_id > 0, "no icon id")


if __name__ == "__main__":
    run_e2e(test, locale="zh_CN.UTF-8")
