#!/usr/bin/env python3
"""A task a little over a minute ahead: the warning window "警告" counts down from 60 with the
task's action, on the screen also while the main window is minimised, and at the task's time
the dry run logs the shut-down request with the force flag (flags 12) and the program ends,
the task file saved."""
import datetime

from harness import expect, run_e2e, wait_until, wine_prefix
from harness.wine.win32 import SC_MINIMIZE, WM_QUERYUISTATE, UISF_HIDEFOCUS, WM_SYSCOMMAND
from kestrune_app import WARNING, Kestrune, dry_run_lines, focus_rectangle_shown, task_file, time_ahead




def width(rect):
    return rect[2] - rect[0]


def test(session, paths):
    # Up and ticking before the last minute (15 s to start here, three times that under
    # emulation), the program warns from 60; a later start would count from fewer seconds.
    lead = 15 * wine_prefix.emulation_slack()
    hours, minutes, seconds = time_ahead(60 + lead)
    task = ("按星期", "星期日", "星期日", f"{hours}:{minutes:02d}:{seconds:02d}", "关机")  # every day
    app = Kestrune(session, paths, tasks=[task], force=1)
    driver = app.driver

    # Minimised, the main window has no place on the screen to centre the warning on; the
    # warning still comes up whole on the screen.
    driver.post(app.hwnd, WM_SYSCOMMAND, SC_MINIMIZE)
    wait_until(lambda: width(driver.rect(app.hwnd)["window"]) < 400, 10, "the main window to minimise")

    warning, controls = app.window("警告", timeout=lead + 45)
    screen = driver.screen()
    left, top, right, bottom = driver.rect(warning)["window"]
    expect(0 <= left and right <= screen["width"] and 0 <= top and bottom <= screen["height"],
           f"the warning at {left, top, right, bottom} is off the "
           f"{screen['width']} x {screen['height']} screen")
    expect(driver.describe(warning)["class"] == "KestruneWarning", "the 警告 window is not the warning")
    expect(driver.text(controls[WARNING["action"]]) == "关机", "the warning names another action")
    first = int(driver.text(controls[WARNING["count"]]))
    expect(55 <= first <= 60, f"the warning started at {first}")
    wait_until(lambda: int(driver.text(controls[WARNING["count"]])) <= first - 2, 10, "the count to go down")
    app.screenshot("warning", warning)
    expect(not dry_run_lines(app.dist), "an action was requested before its time")

    # The keyboard: the warning has the focus on its button, which Tab shows; Esc dismisses
    # it, which cancels nothing.
    dismiss = controls[WARNING["dismiss"]]
    wait_until(lambda: driver.focus_info(warning)["focus"] == dismiss, 10, "the focus on the warning's button")
    driver.key("Tab")
    wait_until(lambda: not driver.send(warning, WM_QUERYUISTATE) & UISF_HIDEFOCUS, 10, "the focus shown after Tab")
    wait_until(lambda: focus_rectangle_shown(session, driver.rect(dismiss)["window"]), 10,
               "the focus rectangle on the button")
    app.screenshot("warning-focus-shown", warning)
    driver.key("Escape")
    wait_until(lambda: not driver.describe(warning)["visible"], 10, "the warning to go on Esc")

    code = app.program.wait(timeout=120)
    expect(code == 0, f"the program ended with {code}")
    lines = dry_run_lines(app.dist)
    expect(len(lines) == 1 and lines[0][1:] == ["ExitWindowsEx", "关机", "flags=12"], f"dry-run log {lines}")
    logged = datetime.datetime.strptime(lines[0][0], "%Y-%m-%d %H:%M:%S")
    due = logged.replace(hour=hours, minute=minutes, second=seconds)
    expect(due <= logged <= due + datetime.timedelta(seconds=3), f"requested at {logged}, due at {due}")
    expect(app.read(app.task_path) == task_file([task], force=1), "the task file was not saved as it was")


if __name__ == "__main__":
    run_e2e(test, locale="zh_CN.UTF-8")
