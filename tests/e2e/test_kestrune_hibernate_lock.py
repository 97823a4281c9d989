#!/usr/bin/env python3
"""A start after the tasks' time, with 休眠 and 锁定 under a dry run. Two tasks of every day, one
for each, fell due a few seconds before kestrune starts: the warning comes first, counting from
60, and a minute later the dry run logs both requests (SetSuspendState with hibernate=1, the
normal force flags; LockWorkStation); both return, and the program runs on. Wine allows
hibernation, so the quick mode offers both names after the four."""
import datetime

from harness import expect, run_e2e, wait_until
from harness.wine.win32 import CB_GETCOUNT, CB_SETCURSEL
from kestrune_app import WARNING, Kestrune, dry_run_lines, time_ahead

EXPECTED = {("SetSuspendState", "休眠", "hibernate=1 forceCritical=0 disableWakeEvent=1"),
            ("LockWorkStation", "锁定")}


def test(session, paths):
    hours, minutes, seconds = time_ahead(-5)
    at = f"{hours}:{minutes:02d}:{seconds:02d}"
    tasks = [("按星期", "星期日", "星期日", at, "休眠"), ("按星期", "星期日", "星期日", at, "锁定")]  # every day
    app = Kestrune(session, paths, tasks=tasks)
    driver = app.driver

    warning, controls = app.window("警告", timeout=20)
    warned = datetime.datetime.now().replace(microsecond=0)
    first = int(driver.text(controls[WARNING["count"]]))
    expect(50 <= first <= 60, f"the warning started at {first}")
    expect(driver.text(controls[WARNING["action"]]) in ("休眠", "锁定"), "the warning names another action")
    expect(not dry_run_lines(app.dist), "an action came before its warning")

    def both_logged():
        lines = dry_run_lines(app.dist)
        return lines if {tuple(line[1:]) for line in lines} >= EXPECTED else None
    lines = wait_until(both_logged, 90, "休眠 and 锁定 in the dry-run log")
    expect(all(tuple(line[1:]) in EXPECTED for line in lines), f"dry-run log {lines}")
    logged = datetime.datetime.strptime(lines[0][0], "%Y-%m-%d %H:%M:%S")
    expect(warned + datetime.timedelta(seconds=first - 3) <= logged <= warned + datetime.timedelta(seconds=first + 3),
           f"requested at {logged}, {first} s after the warning at {warned}")
    expect(app.program.running(), "休眠 or 锁定 ended the program")
    expect(driver.describe(app.hwnd)["visible"], "the main window went after 休眠 and 锁定")

    combo = app.control("action")
    names = []
    for index in range(driver.send(combo, CB_GETCOUNT)):
        driver.send(combo, CB_SETCURSEL, index)
        names.append(driver.text(combo))
    expect(names == ["注销", "重启", "待机", "关机", "休眠", "锁定"], f"the quick mode offers {names}")
    expect(app.program.running(), "the program ended")


if __name__ == "__main__":
    run_e2e(test, locale="zh_CN.UTF-8")
