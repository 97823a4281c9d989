#!/usr/bin/env python3
"""Deleting the selected task rewrites the task file; deleting all removes it. The exit
question: No (from the exit button and from the close box) keeps the window and the tray
icon; Yes ends the program and takes the icon away."""
import os

from harness import expect, run_e2e, wait_until
from harness.wine.win32 import SC_MINIMIZE, WM_SYSCOMMAND
from kestrune_app import IDNO, IDYES, RECORD, Kestrune, task_file, weekday_ahead

EXIT_QUESTION = "退出后将不再自动关机！\r\n确定退出？"
# No task is active today: a due one would end the program in the middle of the test.
TASKS = [
    ("按星期", weekday_ahead(1), weekday_ahead(2), "22:30:00", "关机"),
    ("按星期", weekday_ahead(3), weekday_ahead(3), "7:0:0", "注销"),
    ("按时间", "2030-05-06", "2030-06-01", "8:5:0", "待机"),
]


def with_stray_padding(data):
    """The file with bytes in the padding of every record, which a reader ignores and a
    writer fills with zeros: a rewritten file is told apart from the one we wrote."""
    records = [bytearray(data[i:i + RECORD]) for i in range(0, len(data), RECORD)]
    for rec in records:
        rec[-8:] = b"\xee" * 8
    return b"".join(records)


def test(session, paths):
    dist = session.private_copy(paths.require(paths.dist))
    with open(os.path.join(dist, "date", "task.tsk"), "wb") as f:
        f.write(with_stray_padding(task_file(TASKS)))
    app = Kestrune(session, paths, dist=dist)
    driver = app.driver
    table = app.control("table")
    wait_until(lambda: app.rows()["count"] == 3, 20, "three rows")
    expect(app.read(app.task_path) != task_file(TASKS), "the task file was rewritten before any delete")

    # Nothing selected: the header row counts as selected and only the file is rewritten.
    driver.click(app.control("delete"))
    wait_until(lambda: app.read(app.task_path) == task_file(TASKS), 10, "the task file to be rewritten")
    expect(app.rows()["count"] == 3, "a row went although none was selected")

    left, top, right, bottom = driver.rect(table)["client"]
    row_height = 16
    # The second row: below the header (about one row high) and the first row.
    driver.click(table, 60, int(row_height * 2.6))
    wait_until(lambda: app.rows()["selected"] == 1, 10, "the second row to be selected")
    driver.click(app.control("delete"))
    wait_until(lambda: app.rows()["count"] == 2, 10, "two rows")
    expect(app.read(app.task_path) == task_file([TASKS[0], TASKS[2]]), "task file after deleting row 2")

    driver.click(app.control("delete_all"))
    wait_until(lambda: app.rows()["count"] == 0, 10, "no rows")
    wait_until(lambda: not os.path.exists(app.task_path), 10, "the task file to go")

    expect(app.tray_icon_shown(), "no tray icon before the exit question")
    driver.click(app.control("exit"))
    app.answer("警告", EXIT_QUESTION, IDNO)
    expect(app.program.running() and driver.describe(app.hwnd)["visible"], "No did not keep the window")
    expect(app.tray_icon_shown(), "No took the tray icon away")

    # The close box asks the same (close to tray is off).
    driver.close_window(app.hwnd)
    box, text, buttons = app.message_box("警告")
    app.screenshot("exit-question", box)
    expect(text == EXIT_QUESTION, f"the close box asks {text!r}")
    driver.click(buttons[IDNO])
    wait_until(lambda: not any(w["hwnd"] == box and w["visible"] for w in driver.windows()), 10,
               "the question to close")
    expect(app.program.running() and driver.describe(app.hwnd)["visible"], "No did not keep the window")

    # Minimised, the window keeps its tray icon and a left click on it brings the window back
    # where it was.
    before = driver.rect(app.hwnd)["window"]
    driver.post(app.hwnd, WM_SYSCOMMAND, SC_MINIMIZE)
    wait_until(lambda: driver.rect(app.hwnd)["window"] != before, 10, "the window to minimise")
    expect(app.tray_icon_shown(), "no tray icon while minimised")
    bar = [w for w in driver.windows() if w["class"] == "Shell_TrayWnd" and w["visible"]][0]
    left, top, right, bottom = bar["rect"]
    driver.click(bar["hwnd"], right - left - 12, (bottom - top) // 2)
    wait_until(lambda: driver.rect(app.hwnd)["window"] == before, 10, "the window to come back where it was")

    driver.click(app.control("exit"))
    app.answer("警告", EXIT_QUESTION, IDYES)
    code = app.program.wait(timeout=30)
    expect(code == 0, f"the program ended with {code}")
    wait_until(lambda: not app.tray_icon_shown(), 10, "the tray icon to go")


if __name__ == "__main__":
    run_e2e(test, locale="zh_CN.UTF-8")
