#!/usr/bin/env python3
"""kestrune with the largest list it loads, 32767 tasks: every row is in the table, the tick
fills their status column, and the window answers while the tick runs. Prints how long the
window took to come up (against an empty list) and how long the window takes to answer while
ticking, and the program's own measurements (its debugger output, which Wine prints with the
debugstr channel): entry to the window shown with its list, and each of its first ticks. The
figures are for reading, not limits; the test only checks that the program measured them."""
import os
import re
import statistics
import time

from harness import expect, run_e2e, wait_until
from harness.wine.win32 import WM_NULL
from kestrune_app import IDYES, Kestrune, time_ahead

TASK_COUNT = 32767
REPORTED_TICKS = 10  # WaitTimes::ReportedTicks
# The program's OutputDebugString lines, as Wine's debugstr channel prints them.
DEBUG_OUTPUT = {"WINEDEBUG": "-all,warn+debugstr"}
SHOWN = re.compile(r"kestrune timing: window shown ([0-9.]+) ms after entry \(([0-9]+) ms of processor time\), "
                   r"([0-9]+) tasks listed")
TICK = re.compile(r"kestrune timing: tick ([0-9]+) took ([0-9.]+) ms over ([0-9]+) tasks, done ([0-9.]+) ms after entry")


def tasks():
    time_ahead(300)  # no pending task may come due while the test runs
    kinds = [
        ("按星期", "星期日", "星期日", "23:59:59", "关机"),        # every day, pending
        ("按时间", "2099-01-01", "2099-12-31", "8:0:0", "待机"),   # not yet in its range
        ("按星期", "星期五", "星期二", "12:30:00", "重启"),        # a range that covers no day
    ]
    return [kinds[i % 3] for i in range(TASK_COUNT)]


def start(session, paths, tasks, dist=None, env=None):
    started = time.monotonic()
    app = Kestrune(session, paths, tasks=tasks, dist=dist, env=env)
    wait_until(lambda: app.driver.describe(app.hwnd)["visible"], 60, "the window to show")
    return app, time.monotonic() - started


def test(session, paths):
    driver = session.driver()
    app, empty_seconds = start(session, paths, None)
    driver.click(app.control("exit"))
    app.answer("警告", "退出后将不再自动关机！\r\n确定退出？", IDYES)
    app.program.wait(timeout=30)

    all_tasks = tasks()
    debug_log = session.log_path("kestrune.exe.log")
    log_start = os.path.getsize(debug_log) if os.path.exists(debug_log) else 0
    app, full_seconds = start(session, paths, all_tasks, dist=app.dist, env=DEBUG_OUTPUT)
    program, hwnd = app.program, app.hwnd
    table = driver.child(hwnd, control_id=100)["hwnd"]
    rows = driver.list_items(table, 3)
    expect(rows["count"] == TASK_COUNT, f"{rows['count']} rows")
    expect([tuple(r[:5]) for r in rows["rows"]] == all_tasks[:3], f"first rows {rows['rows']}")
    ticked = time.monotonic()
    rows = wait_until(lambda: (lambda r: r if all(row[5] for row in r["rows"]) else None)(driver.list_items(table, 3)),
                      30, "the tick to fill the status column")
    tick_seconds = time.monotonic() - ticked
    expect(rows["rows"][1][5] == "现在不在时间范围内" and rows["rows"][2][5] == "现在不在时间范围内",
           f"status {rows['rows']}")

    answers = []
    for _ in range(40):
        sent = time.monotonic()
        driver.send(hwnd, WM_NULL)
        answers.append((time.monotonic() - sent) * 1000)
        time.sleep(0.05)
    session.screenshot("many-tasks", crop=driver.rect(hwnd)["window"])
    expect(program.running(), "the program ended")

    def measured():
        with open(debug_log, "rb") as f:
            f.seek(log_start)
            text = f.read().decode("utf-8", "replace")
        ticks = [m.groups() for m in TICK.finditer(text)]
        return (SHOWN.findall(text), ticks) if len(ticks) >= REPORTED_TICKS else None
    shown, ticks = wait_until(measured, 60, f"the program's figures of its first {REPORTED_TICKS} ticks")
    expect(len(shown) == 1 and int(shown[0][2]) == TASK_COUNT, f"window shown lines {shown}")
    expect([int(t[0]) for t in ticks] == list(range(1, REPORTED_TICKS + 1)), f"tick lines {ticks}")
    expect(all(int(t[2]) == TASK_COUNT for t in ticks), f"tick lines {ticks}")
    shown_ms = float(shown[0][0])
    tick_ms = [float(t[1]) for t in ticks]
    first_done_ms = float(ticks[0][3])
    expect(0 < shown_ms < first_done_ms, f"window shown at {shown_ms} ms, first tick done at {first_done_ms} ms")
    print(f"inside the program: window shown with {TASK_COUNT} tasks {shown_ms:.1f} ms after entry "
          f"({shown[0][1]} ms of the thread's processor time); "
          f"first tick done {first_done_ms:.1f} ms after entry (the clock timer switches the tick timer on, "
          f"each 500 ms); ticks on the user-interface thread: first {tick_ms[0]:.2f} ms, "
          f"median {statistics.median(tick_ms):.2f} ms, max {max(tick_ms):.2f} ms")
    print(f"window up: {empty_seconds:.2f} s with no task, {full_seconds:.2f} s with {TASK_COUNT} tasks; "
          f"status column filled {tick_seconds:.2f} s after the rows were read; "
          f"answer while ticking: median {statistics.median(answers):.1f} ms, max {max(answers):.1f} ms "
          f"(driver round trip included)")


if __name__ == "__main__":
    run_e2e(test, locale="zh_CN.UTF-8")
