#!/usr/bin/env python3
"""A conditional run on the processor falling quiet: kestrune is started with
`/whenidle cpu 95 1 待机 /dryrun`, then a busy loop runs on every core of the machine (Wine's
processor times are the machine's). The window "条件执行" shows the CPU line at or above 95 %
and not quiet; once the loops stop, the line goes below 95 % and, after a quiet minute, the
warning comes and after its minute the dry-run log shows standby.

The rule measures the whole machine, so other work on it (tests run in parallel) keeps it from
falling quiet: CMake runs this test alone. The limit is high so that an idle machine is far
below it while the busy loops, which leave no processor time idle, cannot be."""
import os
import subprocess
import sys

from harness import E2EError, expect, run_e2e, wait_until, wine_prefix
from kestrune_app import CONDITION, DRY_RUN, Kestrune, dry_run_lines, status_reading

LIMIT = 95


def machine_busy_percent(before, after):
    """The machine's processor use between two readings of /proc/stat's first line, as Linux
    counts it (for the failure message only)."""
    delta = [b - a for a, b in zip(before, after)]
    total = sum(delta[:8])
    return 100.0 * (total - delta[3] - delta[4]) / total if total else 0.0


def proc_stat():
    with open("/proc/stat") as f:
        return [int(v) for v in f.readline().split()[1:]]


def test(session, paths):
    # Wine starts before the loops: a start on cores that all spin could miss its time limits.
    app = Kestrune(session, paths, args=("/whenidle", "cpu", str(LIMIT), "1", "待机", DRY_RUN))
    driver = app.driver
    busy = [subprocess.Popen([sys.executable, "-c", "while True: pass"], start_new_session=True)
            for _ in range(os.cpu_count() or 1)]
    try:
        state_line = app.control("condition_state")
        expect("CPU 低于 95 %" in driver.text(state_line), f"the status line reads {driver.text(state_line)!r}")
        driver.press(app.control("condition"))
        window, c = app.window("条件执行")
        status = c[CONDITION["status"]]
        expect(driver.describe(c[CONDITION["stop"]])["enabled"] and app.checked(c[CONDITION["cpu_on"]])
               and driver.text(c[CONDITION["cpu_percent"]]) == str(LIMIT)
               and driver.text(c[CONDITION["cpu_minutes"]]) == "1" and driver.text(c[CONDITION["action"]]) == "待机",
               "the window does not show the command line's run")
        slack = wine_prefix.emulation_slack()
        measured = wait_until(lambda: (lambda m: m if m and m[0] >= LIMIT else None)(status_reading(driver.text(status), "CPU")),
                              20 * slack, "the CPU line at or above the limit while the loops run")
        expect("未低于" in measured[1], f"busy, the CPU line reads {measured[1]!r}")
        app.screenshot("armed-busy", window)
    finally:
        for loop in busy:
            loop.kill()
            loop.wait()

    before = proc_stat()
    try:
        # Generous limits: on a machine shared with other work the quiet minute may come late.
        wait_until(lambda: "已低于" in driver.text(status), 240 * slack, "the CPU line below the limit")
        app.screenshot("armed-quiet", window)
        warning, _ = app.window("警告", timeout=240 * slack)
    except E2EError as error:
        raise E2EError(f"{error}; the machine was {machine_busy_percent(before, proc_stat()):.0f} % busy "
                       f"meanwhile (other work on it?): {driver.text(status)!r}") from None
    app.screenshot("warning", warning)
    lines = wait_until(lambda: dry_run_lines(app.dist), 60 + 30 * slack, "the action in the dry-run log")
    expect([line[1:3] for line in lines] == [["SetSuspendState", "待机"]], f"the dry-run log: {lines}")
    wait_until(lambda: driver.text(state_line) == "", 10, "the run disarmed after its action")


if __name__ == "__main__":
    run_e2e(test, locale="zh_CN.UTF-8")
