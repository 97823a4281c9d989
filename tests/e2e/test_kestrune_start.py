#!/usr/bin/env python3
"""kestrune starts with a prepared task file: the table shows its rows, "强制执行" (Check1) takes
the stored flag and the tray icon is there. A second copy says "Kestrune已经在运行！" and ends,
also while the first one sits hidden in the tray; the first is untouched."""
import datetime
import os
import re

from harness import expect, run_e2e, wait_until
from kestrune_app import CAPTION, EXE, IDOK, Kestrune, weekday_ahead


def prepared_tasks():
    # No task is active today: a due one would end the program in the middle of the test.
    return [
        ("按星期", weekday_ahead(1), weekday_ahead(2), "22:30:00", "关机"),
        ("按时间", "2030-05-06", "2030-06-01", "8:5:0", "待机"),
        ("按星期", weekday_ahead(3), weekday_ahead(3), "23:59:59", "重启"),
    ]


def second_copy_is_refused(session, app):
    tasks_before = app.read(app.task_path)
    second = session.start(os.path.join(app.dist, EXE))
    box, text, buttons = app.message_box("警告", timeout=60)
    expect(text == "Kestrune已经在运行！", f"the second copy says {text!r}")
    # The second copy asks before it makes any window of its own.
    box_pid = app.driver.describe(box)["pid"]
    expect(box_pid != app.windows_pid(), "the message box is the first copy's")
    own = [w for w in app.driver.windows() if w["pid"] == box_pid and w["hwnd"] != box and w["visible"]]
    expect(not own, f"the second copy shows windows {own}")
    expect(sum(1 for w in app.driver.windows() if w["text"] == CAPTION) == 1, "two main windows")
    app.screenshot("second-copy", box)
    app.driver.click(buttons[IDOK])
    code = second.wait(timeout=30)
    expect(code == 0, f"the second copy ended with {code}")
    expect(app.program.running(), "the first copy ended too")
    expect(app.read(app.task_path) == tasks_before, "the task file changed")


def test(session, paths):
    tasks = prepared_tasks()
    app = Kestrune(session, paths, tasks=tasks, force=1)
    rows = wait_until(lambda: (lambda r: r if r["count"] == 3 else None)(app.rows()), 20, "three rows")
    expect([tuple(row[:5]) for row in rows["rows"]] == tasks, f"rows {rows['rows']}")
    expect(app.checked(app.control("force_tasks")), "强制执行 is not checked after loading flag 1")
    expect(app.tray_icon_shown(), "no tray icon")
    # The clock: the system's date and time, two blanks, today's weekday name.
    clock = wait_until(lambda: app.driver.text(app.control("clock")), 10, "the clock")
    today = datetime.date.today()
    expect(clock.endswith("  " + weekday_ahead(0)) and str(today.year) in clock
           and re.search(r"\d{1,2}:\d{2}:\d{2}  ", clock), f"the clock reads {clock!r}")
    # The tick fills column 5 of each row.
    wait_until(lambda: all(row[5] for row in app.rows()["rows"]), 20, "the status column")
    app.screenshot("main")

    second_copy_is_refused(session, app)

    app.driver.click(app.control("tray"))
    wait_until(lambda: not app.driver.describe(app.hwnd)["visible"], 20, "the window to hide to the tray")
    second_copy_is_refused(session, app)
    expect(app.tray_icon_shown(), "the tray icon went with the second copy")
    expect(not app.driver.describe(app.hwnd)["visible"], "the first copy came out of the tray")


if __name__ == "__main__":
    run_e2e(test, locale="zh_CN.UTF-8")
