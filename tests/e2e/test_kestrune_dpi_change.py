#!/usr/bin/env python3
"""kestrune's windows moved to a monitor of another scale. Windows tells a per-monitor aware
window so with WM_DPICHANGED and the window rectangle it suggests; Wine here has one monitor
and one DPI, so the driver sends the message as Windows would. The main window, the add
dialog and the warning take the suggested rectangle and lay out every control again from its
twips at the new DPI (150 % here: each place and size half as large again; the fonts, made
again, are seen in the screenshots, as Wine answers no WM_GETFONT across processes); back at
96 DPI every control is exactly where it was, as the layout never builds on its own rounding."""

from harness import expect, run_e2e, wait_until
from kestrune_app import ADD, MAIN, WARNING, Kestrune, weekday_ahead


def layout(driver, hwnd):
    """The window's rectangle and each control's rectangle in client coordinates, by id."""
    rects = driver.rect(hwnd)
    left, top = rects["client"][0], rects["client"][1]
    controls = {c["id"]: [c["rect"][0] - left, c["rect"][1] - top, c["rect"][2] - left, c["rect"][3] - top]
                for c in driver.children(hwnd) if c["visible"]}
    return rects["window"], controls


def scaled(rect, factor, screen):
    """The rectangle grown by `factor`, moved only as far as it takes to stay on the screen."""
    left, top, right, bottom = rect
    width, height = round((right - left) * factor), round((bottom - top) * factor)
    left, top = min(left, screen[0] - width), min(top, screen[1] - height)
    return [left, top, left + width, top + height]


# Drop-down lists: a field as high as their font needs, which they set themselves.
OWN_HEIGHT = {MAIN["action"], ADD["weekday_from"], ADD["action"], WARNING["minutes"]}


def expect_scaled(before, after, factor, ids, what):
    for control_id in ids:
        old, new = before[control_id], after[control_id]
        edges = 3 if control_id in OWN_HEIGHT else 4
        off = [abs(n - o * factor) for o, n in zip(old[:edges], new[:edges])]
        # Each edge is rounded from twips once at either DPI.
        expect(max(off) <= factor + 0.5, f"{what}: control {control_id} at {new}, not {factor} x {old}")


def change_and_back(app, hwnd, ids, name):
    driver = app.driver
    window, controls = layout(driver, hwnd)
    suggested = scaled(window, 1.5, (app.session.width, app.session.height))
    driver.dpi_changed(hwnd, 144, suggested)
    wait_until(lambda: driver.rect(hwnd)["window"] == suggested, 10, f"{name} to take the suggested rectangle")
    _, bigger = layout(driver, hwnd)
    expect_scaled(controls, bigger, 1.5, ids, f"{name} at 144 DPI")
    app.screenshot(f"{name}-144dpi", hwnd)

    driver.dpi_changed(hwnd, 96, window)
    wait_until(lambda: driver.rect(hwnd)["window"] == window, 10, f"{name} to return to its rectangle")
    _, again = layout(driver, hwnd)
    for control_id in ids:
        expect(again[control_id] == controls[control_id],
               f"{name}: control {control_id} back at {again[control_id]}, was {controls[control_id]}")
    app.screenshot(f"{name}-96dpi-again", hwnd)


def test(session, paths):
    tasks = [("按星期", weekday_ahead(1), weekday_ahead(2), "22:30:00", "关机")]
    app = Kestrune(session, paths, tasks=tasks)
    wait_until(lambda: app.rows()["count"] == 1, 20, "the task row")
    main_ids = [MAIN[name] for name in ("table", "countdown", "tray", "settings", "shut_down", "add", "hours",
                                        "action", "force_tasks", "clock")]
    change_and_back(app, app.hwnd, main_ids, "main")

    app.driver.click(app.control("add"))
    dialog, _ = app.window("新增任务")
    add_ids = [ADD[name] for name in ("by_weekday", "weekday_from", "date_from", "pick_from", "hours", "action",
                                      "add", "close")]
    change_and_back(app, dialog, add_ids, "add-dialog")

    warning, _ = app.raise_warning()
    warning_ids = [WARNING[name] for name in ("action", "count", "dismiss", "minutes", "postpone", "cancel")]
    change_and_back(app, warning, warning_ids, "warning")
    app.stop_quick_mode()


if __name__ == "__main__":
    # Room for the main window at 150 %, which a 1024 x 768 screen would cut to its width.
    run_e2e(test, width=1536, height=1152, locale="zh_CN.UTF-8")
