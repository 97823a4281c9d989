#!/usr/bin/env python3
"""kestrune's window "条件执行", reached from the tray menu and from the main window's button: it
refuses a plan with nothing chosen or a number out of range in a "警告" box and stays unarmed;
armed with a running program, then with the processor, the network, and all three, it locks its
fields, says what it waits for, and the main window's status line says a run is armed; Esc
hides it and the run goes on; 停止 disarms. A run armed on the fixture's name warns as soon as it
ends: 取消本次 disarms it, 推迟 keeps it armed and on its way later."""
import os

from harness import E2EError, expect, run_e2e, wait_until, wine_prefix
from harness.wine.win32 import CB_SETCURSEL, WM_CONTEXTMENU
from kestrune_app import CONDITION, WARNING, Kestrune, dry_run_lines

TRAY_CALLBACK = 0x8001  # the icon's callback message (WM_APP + 1)
WORK_CAPTION = "条件执行测试程序"
NOT_ARMED = "未启动：选择条件和命令后按“启动”。"


def test(session, paths):
    work = session.start(paths.require(os.path.join(paths.fixtures, "work_window.exe")))
    app = Kestrune(session, paths)
    driver = app.driver
    work_window = driver.find(WORK_CAPTION, timeout=60)["hwnd"]
    work_pid = driver.describe(work_window)["pid"]
    state_line = app.control("condition_state")

    # From the tray menu: the menu key on the icon, then its second item.
    driver.post(app.hwnd, TRAY_CALLBACK, 740 << 16 | 700, WM_CONTEXTMENU)
    wait_until(lambda: [w for w in driver.windows() if w["class"] == "#32768" and w["visible"]], 10, "the tray menu")
    for key in ("Down", "Down", "Enter"):
        driver.key(key)
    window, c = app.window("条件执行")
    status = c[CONDITION["status"]]

    def armed():
        return driver.describe(c[CONDITION["stop"]])["enabled"] and not driver.describe(c[CONDITION["start"]])["enabled"]

    def status_text():
        return driver.text(status)

    expect(status_text() == NOT_ARMED, f"the status of a new window reads {status_text()!r}")
    expect(driver.text(c[CONDITION["cpu_percent"]]) == "10" and driver.text(c[CONDITION["net_kilobytes"]]) == "20"
           and driver.text(c[CONDITION["cpu_minutes"]]) == "5" and driver.text(c[CONDITION["net_minutes"]]) == "5",
           "the defaults are not 10 %, 20 KB/s and 5 minutes")
    app.screenshot("condition-window", window)

    def refused(what):
        driver.press(c[CONDITION["start"]])
        box, text, _ = app.message_box("警告")
        expect(text, f"{what}: an empty box")
        driver.key("enter", box)
        wait_until(lambda: not any(w["hwnd"] == box and w["visible"] for w in driver.windows()), 10,
                   f"the box about {what} to close")
        expect(not armed() and status_text() == NOT_ARMED, f"{what}: armed all the same")
        return text

    refused("nothing chosen")
    app.switch_on(c[CONDITION["cpu_on"]])
    driver.set_text(c[CONDITION["cpu_percent"]], "0")
    refused("a percentage of 0")
    driver.set_text(c[CONDITION["cpu_percent"]], "10")
    driver.set_text(c[CONDITION["cpu_minutes"]], "")
    refused("no minutes")
    driver.set_text(c[CONDITION["cpu_minutes"]], "5")
    driver.click(c[CONDITION["cpu_on"]])
    wait_until(lambda: not app.checked(c[CONDITION["cpu_on"]]), 10, "the processor box off")

    # The fixture, chosen in the list by its id.
    programs = c[CONDITION["programs"]]
    rows = app.driver.list_items(programs)["rows"]
    row = next((i for i, r in enumerate(rows) if r[1] == str(work_pid)), None)
    expect(row is not None and rows[row][0].lower() == "work_window.exe" and rows[row][2] == WORK_CAPTION,
           f"the fixture is not listed as (work_window.exe, {work_pid}, {WORK_CAPTION}): {rows}")

    def arm(what, name):
        driver.press(c[CONDITION["start"]])
        wait_until(armed, 10, f"armed with {what}")
        text = wait_until(lambda: (lambda t: t if t != NOT_ARMED and t else None)(status_text()), 10,
                          f"the status of {what}")
        line = wait_until(lambda: driver.text(state_line), 10, "the main window's status line")
        app.screenshot(f"armed-{name}", window)
        expect(not driver.describe(c[CONDITION["cpu_on"]])["enabled"], f"{what}: the fields are not locked")
        return text, line

    driver.key("Home", programs)
    for _ in range(len(rows)):
        if driver.list_items(programs)["selected"] == row:
            break
        driver.key("Down")
        wait_until(lambda: driver.list_items(programs)["selected"] >= 0, 10, "a row chosen")
    expect(driver.list_items(programs)["selected"] == row, "the arrows never reached the fixture's row")
    expect(app.checked(c[CONDITION["program_on"]]), "choosing a row does not tick 程序结束时")
    text, line = arm("the fixture", "program")
    expect("work_window.exe" in text.lower(), f"the status does not name the program: {text!r}")
    expect(line, "the main window's status line is empty")

    # Esc hides the window; the run goes on and the main window says so.
    driver.key("Escape", window)
    wait_until(lambda: not driver.describe(window)["visible"], 10, "the window to hide on Esc")
    expect(driver.text(state_line) == line, "the run went with the window")
    app.screenshot("main-armed")

    # Opened again from the main window's button: the armed plan, 停止 disarms.
    driver.press(app.control("condition"))
    window, c = app.window("条件执行")
    expect(armed() and driver.list_items(programs)["selected"] == row, "the armed plan is not shown again")
    driver.press(c[CONDITION["stop"]])
    wait_until(lambda: not armed() and status_text() == NOT_ARMED, 10, "disarmed by 停止")
    wait_until(lambda: driver.text(state_line) == "", 10, "the main window's status line to clear")

    # The processor alone, then the network alone, then all three with 任一满足.
    driver.set_text(c[CONDITION["program_name"]], "")
    driver.click(c[CONDITION["program_on"]])
    wait_until(lambda: not app.checked(c[CONDITION["program_on"]]), 10, "the program box off")
    app.switch_on(c[CONDITION["cpu_on"]])
    text, _ = arm("the processor", "cpu")
    expect("CPU" in text, f"the status of the processor: {text!r}")
    driver.press(c[CONDITION["stop"]])
    wait_until(lambda: not armed(), 10, "disarmed")
    driver.click(c[CONDITION["cpu_on"]])
    wait_until(lambda: not app.checked(c[CONDITION["cpu_on"]]), 10, "the processor box off")
    app.switch_on(c[CONDITION["net_on"]])
    driver.set_text(c[CONDITION["net_kilobytes"]], "50")
    text, _ = arm("the network", "net")
    expect("50" in text, f"the status of the network: {text!r}")
    driver.press(c[CONDITION["stop"]])
    wait_until(lambda: not armed(), 10, "disarmed")
    driver.set_text(c[CONDITION["program_name"]], "work_window")
    wait_until(lambda: app.checked(c[CONDITION["program_on"]]), 10, "a typed name ticks 程序结束时")
    app.switch_on(c[CONDITION["cpu_on"]])
    app.switch_on(c[CONDITION["any"]])
    driver.send(c[CONDITION["action"]], CB_SETCURSEL, 0)
    text, line = arm("all three", "all-three")
    expect(len(text.splitlines()) >= 4, f"the status of three conditions: {text!r}")
    driver.press(c[CONDITION["stop"]])
    wait_until(lambda: not armed(), 10, "disarmed")

    # The fixture ends under a run armed on its name: the warning comes, 取消本次 disarms.
    driver.set_text(c[CONDITION["program_name"]], "work_window.exe")
    for box in ("cpu_on", "net_on"):
        driver.click(c[CONDITION[box]])
        wait_until(lambda: not app.checked(c[CONDITION[box]]), 10, f"{box} off")
    arm("the fixture's name", "name")
    slack = wine_prefix.emulation_slack()

    def end_and_warn(window_of_work, program):
        driver.close_window(window_of_work)
        expect(program.wait(30) == 0, "the fixture's exit code")
        warning, controls = app.window("警告", timeout=30 * slack)
        wait_until(lambda: "条件已满足" in status_text(), 10, "the status to say the run is on its way")
        return warning, controls

    warning, controls = end_and_warn(work_window, work)
    driver.press(controls[WARNING["cancel"]])
    wait_until(lambda: not driver.describe(warning)["visible"], 10, "the warning to go on 取消本次")
    wait_until(lambda: not armed() and status_text() == NOT_ARMED, 10, "disarmed by 取消本次")
    wait_until(lambda: driver.text(state_line) == "", 10, "the main window's status line to clear")

    # Again with a second fixture: 推迟 keeps the run armed, on its way again later.
    work = session.start(paths.require(os.path.join(paths.fixtures, "work_window.exe")))
    work_window = wait_until(lambda: [w["hwnd"] for w in driver.windows() if w["text"] == WORK_CAPTION and w["visible"]],
                             60, "the second fixture's window")[0]
    arm("the fixture's name again", "name-again")
    warning, controls = end_and_warn(work_window, work)
    driver.press(controls[WARNING["postpone"]])
    wait_until(lambda: not driver.describe(warning)["visible"], 10, "the warning to go on 推迟")
    try:
        text = wait_until(lambda: (lambda t: t if "已推迟" in t else None)(status_text()), 10, "the status after 推迟")
    except E2EError as error:
        # Seen twice in runs beside three other sessions: the status stayed at the warned run's
        # first second. Whether the program's thread still runs its timers tells more.
        clock = driver.text(app.control("clock"))
        later = wait_until(lambda: (lambda t: t if t != clock else None)(driver.text(app.control("clock"))), 5,
                           "the main window's clock to move", interval=0.5)
        raise E2EError(f"{error}: the status reads {status_text()!r}, the status line {driver.text(state_line)!r}, "
                       f"the clock moved from {clock!r} to {later!r}") from None
    expect(armed() and driver.text(state_line), f"推迟 disarmed the run: {text!r}")
    app.screenshot("postponed", window)
    driver.press(c[CONDITION["stop"]])
    wait_until(lambda: not armed() and driver.text(state_line) == "", 10, "disarmed by 停止 after 推迟")
    expect(not dry_run_lines(app.dist), f"an action ran: {dry_run_lines(app.dist)}")


if __name__ == "__main__":
    run_e2e(test, locale="zh_CN.UTF-8")
