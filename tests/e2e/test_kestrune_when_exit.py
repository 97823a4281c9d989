#!/usr/bin/env python3
"""A conditional run on a program's end: started with /whenexit for a program that is not
running, kestrune says so in a "警告" box and runs on unarmed. Handed over, /whenexit for a name
not running is refused (the sender ends with 1), one for the fixture's name is taken and /stop
disarms it. With the keyboard alone, the window "条件执行" is opened from the main window's
button, the running fixture chosen in its list, 待机 chosen and the run armed with 启动; the main
window's status line says it is armed. Then the fixture ends: the warning comes, and after its
minute the dry-run log shows standby; the window shows the run disarmed."""
import os

from harness import expect, run_e2e, wait_until, wine_prefix
from kestrune_app import CONDITION, DRY_RUN, EXE, Kestrune, dry_run_lines
from test_kestrune_keyboard import Keyboard

WORK_CAPTION = "条件执行测试程序"
NOT_ARMED = "未启动：选择条件和命令后按“启动”。"
SECOND_COPY_TIMEOUT = 120


def test(session, paths):
    work = session.start(paths.require(os.path.join(paths.fixtures, "work_window.exe")))
    app = Kestrune(session, paths, args=("/whenexit", "nosuch.exe", "关机", DRY_RUN))
    driver = app.driver
    box, text, _ = app.message_box("警告", timeout=60)
    expect("没有名为 nosuch.exe 的程序在运行" in text, f"the start's box says {text!r}")
    app.screenshot("whenexit-not-running", box)
    driver.key("enter", box)
    wait_until(lambda: not any(w["hwnd"] == box and w["visible"] for w in driver.windows()), 20, "the box to close")
    state_line = app.control("condition_state")
    expect(driver.text(state_line) == "", f"armed after the refusal: {driver.text(state_line)!r}")

    work_window = driver.find(WORK_CAPTION, timeout=60)["hwnd"]
    work_pid = driver.describe(work_window)["pid"]

    # Handed over: a name not running is refused, the fixture's name (in any case, without
    # ".exe") is taken, and /stop disarms it.
    def second_copy(*args):
        return session.start(os.path.join(app.dist, EXE), *args)

    refused = second_copy("/whenexit", "nosuch.exe", "待机", DRY_RUN)
    box, text, _ = app.message_box("错误", timeout=SECOND_COPY_TIMEOUT)
    expect(driver.describe(box)["pid"] != app.windows_pid(), "the running copy shows the refusal")
    driver.key("enter", box)
    expect(refused.wait(SECOND_COPY_TIMEOUT) == 1, "a refused /whenexit did not end with 1")
    expect(driver.text(state_line) == "", "the refused command armed a run")
    expect(second_copy("/whenexit", "WORK_WINDOW", "关机", DRY_RUN).wait(SECOND_COPY_TIMEOUT) == 0,
           "/whenexit for a running name was refused")
    wait_until(lambda: "WORK_WINDOW" in driver.text(state_line), 10, "the handed-over run in the status line")
    expect(second_copy("/stop", DRY_RUN).wait(SECOND_COPY_TIMEOUT) == 0, "/stop was refused")
    wait_until(lambda: driver.text(state_line) == "", 10, "/stop to disarm")

    # The keyboard: the title band's first command opens the window.
    keys = Keyboard(app)
    driver.focus(app.hwnd)
    keys.wait_focus(app.control("condition"), "条件执行 at start")
    keys.press("space")
    window, c = app.window("条件执行")
    keys.wait_focus(c[CONDITION["program_on"]], "the first box of the window")
    programs = c[CONDITION["programs"]]
    keys.tab_to(programs, "the list of programs")
    keys.press("Home")
    rows = driver.list_items(programs)["rows"]
    for _ in range(len(rows) + 1):
        chosen = driver.list_items(programs)["selected"]
        if chosen >= 0 and rows[chosen][1] == str(work_pid):
            break
        keys.press("Down")
        wait_until(lambda: driver.list_items(programs)["selected"] not in (-1, chosen), 10, "the next row")
    else:
        raise AssertionError(f"the arrows never reached the fixture (PID {work_pid}) in {rows}")
    action = c[CONDITION["action"]]
    keys.tab_to(action, "the action")
    keys.press("Home")
    for _ in range(8):
        if driver.text(action) == "待机":
            break
        keys.press("Down")
    wait_until(lambda: driver.text(action) == "待机", 10, "待机 chosen")
    keys.tab_to(c[CONDITION["start"]], "启动")
    keys.press("space")
    wait_until(lambda: driver.describe(c[CONDITION["stop"]])["enabled"], 10, "the run armed")
    status = wait_until(lambda: (lambda t: t if "work_window.exe" in t else None)(driver.text(c[CONDITION["status"]])),
                        10, "the status naming the fixture")
    expect(f"PID {work_pid}" in status and "待机" in status, f"the status reads {status!r}")
    expect("work_window.exe" in driver.text(state_line), f"the status line reads {driver.text(state_line)!r}")
    app.screenshot("armed-on-the-fixture", window)
    keys.press("Escape")
    wait_until(lambda: not driver.describe(window)["visible"], 10, "the window to hide on Esc")
    app.screenshot("main-armed")

    # The fixture ends, with the window open again.
    driver.press(app.control("condition"))
    window, c = app.window("条件执行")
    driver.close_window(work_window)
    expect(work.wait(30) == 0, "the fixture's exit code")
    slack = wine_prefix.emulation_slack()
    warning, _ = app.window("警告", timeout=30 * slack)
    app.screenshot("warning-after-the-end", warning)
    wait_until(lambda: "程序已结束" in driver.text(c[CONDITION["status"]]), 10, "the status to say it ended")
    app.screenshot("window-while-warned", window)
    lines = wait_until(lambda: dry_run_lines(app.dist), 60 + 30 * slack, "the action in the dry-run log")
    expect([line[1:3] for line in lines] == [["SetSuspendState", "待机"]], f"the dry-run log: {lines}")
    wait_until(lambda: driver.text(c[CONDITION["status"]]) == NOT_ARMED and driver.text(state_line) == "", 10,
               "the run disarmed after its action")
    expect(driver.describe(c[CONDITION["start"]])["enabled"], "启动 is not enabled again")


if __name__ == "__main__":
    run_e2e(test, locale="zh_CN.UTF-8")
