#!/usr/bin/env python3
"""A program held still across the second when one minute is left (SIGSTOP, as a stall or a
moment of suspension would) still warns: the warning comes as soon as it runs again, counting
the seconds actually left, and the standby is requested at the task's own time."""
import datetime
import os
import signal

from harness import expect, run_e2e, wait_until, wine_prefix
from kestrune_app import WARNING, Kestrune, dry_run_lines, time_ahead


def test(session, paths):
    lead = 15 * wine_prefix.emulation_slack()
    hours, minutes, seconds = time_ahead(60 + lead + 20)
    due = datetime.datetime.combine(datetime.date.today(), datetime.time(hours, minutes, seconds))
    task = ("按星期", "星期日", "星期日", f"{hours}:{minutes:02d}:{seconds:02d}", "待机")  # every day
    app = Kestrune(session, paths, tasks=[task])
    driver = app.driver

    def until(moment):
        return lambda: datetime.datetime.now() >= moment

    # Held from 8 s before the minute's second to 8 s after it.
    wait_until(until(due - datetime.timedelta(seconds=68)), lead + 40, "the time to hold the program")
    expect(not [w for w in driver.windows() if w["text"] == "警告" and w["visible"]], "warned too early")
    os.kill(app.program.pid, signal.SIGSTOP)
    try:
        wait_until(until(due - datetime.timedelta(seconds=52)), 30, "the minute's second to pass")
    finally:
        os.kill(app.program.pid, signal.SIGCONT)

    warning, controls = app.window("警告", timeout=20)
    first = int(driver.text(controls[WARNING["count"]]))
    left = (due - datetime.datetime.now()).total_seconds()
    expect(1 <= first <= 53 and abs(first - left) <= 4, f"the warning started at {first} with {left:.0f} s left")
    expect(not dry_run_lines(app.dist), "an action was requested before its time")
    app.screenshot("warning-after-the-stop", warning)

    lines = wait_until(lambda: dry_run_lines(app.dist), 90, "the standby request")
    expect(lines[0][1:3] == ["SetSuspendState", "待机"], f"dry-run log {lines}")
    logged = datetime.datetime.strptime(lines[0][0], "%Y-%m-%d %H:%M:%S")
    expect(due <= logged <= due + datetime.timedelta(seconds=3), f"requested at {logged}, due at {due}")


if __name__ == "__main__":
    run_e2e(test, locale="zh_CN.UTF-8")
