#!/usr/bin/env python3
"""kestrune with the keyboard alone: Tab walks every window in reading order with the option
group as one stop that Tab never switches, Space and Enter press the picture buttons, Enter and
Esc answer the add dialog, the settings window and the conditional-run window, Delete in the task list deletes, and each
window opens with the focus on its first control and gives it back when it closes. Where the
focus is comes from the program's own thread (GetGUIThreadInfo), never from a click."""
import datetime
import os

from harness import E2EError, expect, run_e2e, wait_until
from harness.wine.win32 import LVM_GETSELECTEDCOUNT, NIN_KEYSELECT, WM_CONTEXTMENU
from kestrune_app import (ADD, CONDITION, MAIN, SETTINGS, Kestrune, dry_run_lines, focus_rectangle_shown,
                          settings_file, task_file, weekday_ahead)

TASKS = [
    ("按星期", weekday_ahead(1), weekday_ahead(1), "22:30:00", "关机"),
    ("按时间", "2030-05-06", "2030-06-01", "8:5:0", "待机"),
]
# Reading order of the main window: the title band's commands, the task list and its commands,
# then the right-hand column (the option group is one stop, at its checked button).
MAIN_ORDER = ("condition", "settings", "tray", "exit", "table", "add", "delete", "delete_all", "force_tasks", "log_off",
              "standby", "restart", "shut_down", "option_normal", "quick_at_time", "hours", "minutes", "seconds", "action",
              "force_countdown", "countdown")
ADD_ORDER = ("by_weekday", "weekday_from", "weekday_to", "hours", "minutes", "seconds", "action", "add", "close")
SETTINGS_ORDER = ("top_most", "auto_start", "close_to_tray", "saver_on", "action_on", "save", "cancel")
# 停止 is off while no run is armed; the option group is one stop.
CONDITION_ORDER = ("program_on", "refresh", "programs", "program_name", "cpu_on", "cpu_percent", "cpu_minutes",
                   "net_on", "net_kilobytes", "net_minutes", "all", "action", "force", "start", "close")
WEEKDAYS = ("星期日", "星期一", "星期二", "星期三", "星期四", "星期五", "星期六")  # the dialog's lists
TRAY_CALLBACK = 0x8001  # the icon's callback message (WM_APP + 1)


class Keyboard:
    """Keys as a user presses them, to whatever window has the focus, and the focus as the
    program's thread reports it."""

    def __init__(self, app):
        self.app = app
        self.driver = app.driver

    def focus(self):
        return self.driver.focus_info(self.app.hwnd)["focus"]

    def press(self, key):
        self.driver.key(key)

    def wait_focus(self, hwnd, what):
        wait_until(lambda: self.focus() == hwnd, 10, f"the focus on {what}")
        # Keys go to the window the system has in front: under Wine that follows the X
        # server's focus a moment later, and a key typed before then lands in the window
        # that had it.
        window = self.driver.describe(hwnd)["parent"]  # every control is a child of its window
        wait_until(lambda: self.driver.foreground() == window, 10, f"the window of {what} in front")

    def step(self, key, hwnd, what):
        """Presses `key` and waits for the focus to reach `hwnd`."""
        before = self.focus()
        self.press(key)
        if hwnd != before:
            self.wait_focus(hwnd, what)

    def walk(self, controls, order, table):
        """Tab through `order` (names in `table`) from its first control and round to it again,
        then Shift+Tab back to the last one."""
        names = list(order) + [order[0]]
        for previous, name in zip(names, names[1:]):
            self.step("Tab", controls[table[name]], f"{name} after Tab from {previous}")
        self.step("shift+Tab", controls[table[order[-1]]], f"{order[-1]} after Shift+Tab")
        self.step("Tab", controls[table[order[0]]], f"{order[0]} after Tab")

    def tab_to(self, hwnd, what, key="Tab", limit=25):
        for _ in range(limit):
            if self.focus() == hwnd:
                return
            before = self.focus()
            self.press(key)
            wait_until(lambda: self.focus() != before, 10, f"the focus to move towards {what}")
        raise E2EError(f"{key} never reached {what}")

    def type_digits(self, text):
        for digit in text:
            self.press(digit)


def test(session, paths):
    dist = session.private_copy(paths.require(paths.dist))
    with open(os.path.join(dist, "date", "task.tsk"), "wb") as f:
        f.write(task_file(TASKS))
    app = Kestrune(session, paths, dist=dist)
    driver = app.driver
    keys = Keyboard(app)
    main = app.controls
    checked = app.checked

    # The window opens with the focus on its first control.
    driver.focus(app.hwnd)  # the window in front; the program puts the focus inside it
    keys.wait_focus(main[MAIN["condition"]], "条件执行 at start")
    keys.walk(main, MAIN_ORDER, MAIN)
    expect(checked(main[MAIN["option_normal"]]) and not checked(main[MAIN["option_force"]]),
           "Tab switched execute-now away from 正常")

    # Shift+Tab into a group lands on its checked button and changes nothing either; the
    # arrows choose the quick mode's kind.
    keys.tab_to(main[MAIN["hours"]], "时")
    keys.step("shift+Tab", main[MAIN["quick_at_time"]], "到点执行 after Shift+Tab")
    keys.step("Right", main[MAIN["quick_countdown"]], "倒计时 by the right arrow")
    wait_until(lambda: checked(main[MAIN["quick_countdown"]]), 10, "倒计时 checked by the arrow")
    keys.step("Left", main[MAIN["quick_at_time"]], "到点执行 by the left arrow")
    wait_until(lambda: checked(main[MAIN["quick_at_time"]]), 10, "到点执行 checked by the arrow")
    expect(not checked(main[MAIN["quick_countdown"]]), "倒计时 still checked beside 到点执行")
    keys.step("shift+Tab", main[MAIN["option_normal"]], "正常 after Shift+Tab")
    expect(checked(main[MAIN["option_normal"]]) and not checked(main[MAIN["option_force"]]),
           "Shift+Tab switched execute-now away from 正常")
    keys.step("shift+Tab", main[MAIN["shut_down"]], "关机 after Shift+Tab")
    app.screenshot("main-focus-on-shut-down")

    # Execute now: Space and Enter press 待机 (standby returns; the program runs on), with the
    # option the arrows chose.
    keys.step("shift+Tab", main[MAIN["restart"]], "重启")
    keys.step("shift+Tab", main[MAIN["standby"]], "待机")
    keys.press("space")
    wait_until(lambda: len(dry_run_lines(app.dist)) == 1, 20, "standby asked for by Space")
    keys.tab_to(main[MAIN["option_normal"]], "正常")
    keys.step("Left", main[MAIN["option_force"]], "强制 by the left arrow")
    wait_until(lambda: checked(main[MAIN["option_force"]]), 10, "强制 checked by the arrow")
    expect(not checked(main[MAIN["option_normal"]]), "正常 still checked beside 强制")
    keys.tab_to(main[MAIN["standby"]], "待机", key="shift+Tab")
    keys.press("Enter")
    lines = wait_until(lambda: (lambda l: l if len(l) == 2 else None)(dry_run_lines(app.dist)), 20,
                       "standby asked for by Enter")
    expect([line[1:3] for line in lines] == [["SetSuspendState", "待机"]] * 2, f"dry-run log {lines}")
    expect(lines[0][3] != lines[1][3], f"the force of 正常 and 强制 logged alike: {lines}")

    # The countdown starts and stops with Space; its name follows its caption.
    countdown = main[MAIN["countdown"]]
    keys.tab_to(main[MAIN["hours"]], "时")
    at = datetime.datetime.now() + datetime.timedelta(hours=3)
    for name, value in (("hours", at.hour), ("minutes", at.minute), ("seconds", 0)):
        keys.tab_to(main[MAIN[name]], name)
        keys.type_digits(f"{value:02d}")
        wait_until(lambda: driver.text(main[MAIN[name]]) == f"{value:02d}", 10, f"{name} typed")
    expect(driver.text(countdown) == "启动", f"the countdown button reads {driver.text(countdown)!r}")
    keys.tab_to(countdown, "启动")
    keys.press("space")
    wait_until(lambda: driver.text(countdown) == "停止", 10, "the countdown to start")
    wait_until(lambda: focus_rectangle_shown(session, driver.rect(countdown)["window"]), 10,
               "the focus rectangle on 停止")
    app.screenshot("main-focus-on-stop")
    keys.press("space")
    wait_until(lambda: driver.text(countdown) == "启动", 10, "the countdown to stop")

    # Delete in the task list deletes the selected row; 全删 by Space deletes the rest.
    keys.tab_to(main[MAIN["table"]], "the task list")
    keys.press("Home")
    wait_until(lambda: driver.send(main[MAIN["table"]], LVM_GETSELECTEDCOUNT) == 1, 10, "a row selected")
    keys.press("Delete")
    wait_until(lambda: app.rows()["count"] == 1, 10, "one row left after Delete")
    expect(app.read(app.task_path) == task_file(TASKS[1:]), "the file after Delete")
    keys.tab_to(main[MAIN["delete_all"]], "全删")
    keys.press("space")
    wait_until(lambda: app.rows()["count"] == 0, 10, "no rows after 全删")

    # The add dialog: Enter on 新增 opens it with the focus on its checked mode; Enter adds, Esc
    # closes it and the focus goes back to 新增.
    keys.tab_to(main[MAIN["add"]], "新增", key="shift+Tab")
    keys.press("Enter")
    dialog, add = app.window("新增任务")
    keys.wait_focus(add[ADD["by_weekday"]], "按星期 when the add dialog opens")
    app.screenshot("add-dialog-focus", dialog)
    keys.walk(add, ADD_ORDER, ADD)
    expect(checked(add[ADD["by_weekday"]]), "Tab switched the add dialog's mode")
    today = datetime.date.today().isoweekday() % 7
    other_day = (today + 1) % 7 or 1  # not today, and not Sunday, which starts a range of every day
    for name in ("weekday_from", "weekday_to"):
        keys.tab_to(add[ADD[name]], name)
        keys.press("Home")
        for _ in range(other_day):
            keys.press("Down")
        wait_until(lambda: driver.text(add[ADD[name]]) == WEEKDAYS[other_day], 10, f"{name} chosen")
    for name, value in (("hours", "22"), ("minutes", "30"), ("seconds", "00")):
        keys.tab_to(add[ADD[name]], name)
        keys.type_digits(value)
        wait_until(lambda: driver.text(add[ADD[name]]) == value, 10, f"{name} typed")
    keys.press("Enter")
    weekday_task = ("按星期", WEEKDAYS[other_day], WEEKDAYS[other_day], "22:30:00", "关机")
    wait_until(lambda: os.path.exists(app.task_path) and app.read(app.task_path) == task_file([weekday_task]), 10,
               "the weekday task saved after Enter")

    # The arrows switch the mode within the group; then a date range, added by Space on 增加.
    keys.tab_to(add[ADD["by_weekday"]], "按星期", key="shift+Tab")
    keys.step("Down", add[ADD["by_date"]], "按日期 by the down arrow")
    wait_until(lambda: checked(add[ADD["by_date"]]), 10, "按日期 checked by the arrow")
    for name, digits, shown in (("date_from", "20300506", "2030-05-06"), ("date_to", "20300601", "2030-06-01")):
        keys.tab_to(add[ADD[name]], name)
        keys.type_digits(digits)
        wait_until(lambda: driver.text(add[ADD[name]]) == shown, 10, f"{name} typed")
    keys.tab_to(add[ADD["add"]], "增加")
    keys.press("space")
    date_task = ("按时间", "2030-05-06", "2030-06-01", "22:30:00", "关机")
    wait_until(lambda: app.read(app.task_path) == task_file([weekday_task, date_task]), 10,
               "the date task saved after Space on 增加")
    keys.press("Escape")
    wait_until(lambda: not driver.describe(dialog)["visible"], 10, "the add dialog to close on Esc")
    keys.wait_focus(main[MAIN["add"]], "新增 again after the add dialog")
    expect(app.rows()["count"] == 2, "the list does not show the two added tasks")

    # Settings: Space on 设置 opens it at its first box; Space ticks, Enter saves and closes.
    keys.tab_to(main[MAIN["settings"]], "设置")
    keys.press("space")
    window, settings = app.window("设置")
    keys.wait_focus(settings[SETTINGS["top_most"]], "the first box of the settings window")
    keys.walk(settings, SETTINGS_ORDER, SETTINGS)
    keys.tab_to(settings[SETTINGS["close_to_tray"]], "the close-to-tray box")
    keys.press("space")
    wait_until(lambda: checked(settings[SETTINGS["close_to_tray"]]), 10, "the box ticked by Space")
    keys.tab_to(settings[SETTINGS["save"]], "保存")
    app.screenshot("settings-focus-on-save", window)
    keys.tab_to(settings[SETTINGS["close_to_tray"]], "the close-to-tray box", key="shift+Tab")
    keys.press("Enter")
    wait_until(lambda: not driver.describe(window)["visible"], 10, "the settings window to close on Enter")
    expected = settings_file(0, 0, 1, (0, 10, ""), (0, 30, "关机"))
    wait_until(lambda: os.path.exists(app.settings_path) and app.read(app.settings_path)[:6] == expected[:6], 10,
               "close-to-tray saved")
    keys.wait_focus(main[MAIN["settings"]], "设置 again after the settings window")

    # Esc in the settings window cancels: the box ticked there is not saved.
    keys.press("Enter")
    window, settings = app.window("设置")
    keys.wait_focus(settings[SETTINGS["top_most"]], "the first box of the settings window again")
    keys.press("space")
    wait_until(lambda: checked(settings[SETTINGS["top_most"]]), 10, "the top-most box ticked")
    keys.press("Escape")
    wait_until(lambda: not driver.describe(window)["visible"], 10, "the settings window to close on Esc")
    expect(app.read(app.settings_path)[:2] == b"\0\0", "Esc saved the settings")

    # The conditional-run window: Enter on 条件执行 opens it at its first box; Esc hides it and
    # the focus goes back.
    keys.wait_focus(main[MAIN["settings"]], "设置 again after Esc")
    keys.step("shift+Tab", main[MAIN["condition"]], "条件执行 after Shift+Tab")
    keys.press("Enter")
    window, condition = app.window("条件执行")
    keys.wait_focus(condition[CONDITION["program_on"]], "the first box of the condition window")
    keys.walk(condition, CONDITION_ORDER, CONDITION)
    app.screenshot("condition-focus", window)
    keys.press("Escape")
    wait_until(lambda: not driver.describe(window)["visible"], 10, "the condition window to close on Esc")
    keys.wait_focus(main[MAIN["condition"]], "条件执行 again after the condition window")

    # The tray command by the keyboard hides the window (close-to-tray is on).
    keys.tab_to(main[MAIN["tray"]], "托盘")
    keys.press("Enter")
    wait_until(lambda: not driver.describe(app.hwnd)["visible"], 10, "the window to hide in the tray")

    # Wine's notification area has no keyboard path to its icons, so its notifications are
    # given as the shell gives them: the icon chosen with the keyboard brings the window back,
    # and the menu key opens the menu at the icon's anchor, which Esc closes.
    anchor = (700, 740)
    driver.post(app.hwnd, TRAY_CALLBACK, anchor[1] << 16 | anchor[0], NIN_KEYSELECT)
    wait_until(lambda: driver.describe(app.hwnd)["visible"], 10, "the window back from the tray")
    driver.post(app.hwnd, TRAY_CALLBACK, anchor[1] << 16 | anchor[0], WM_CONTEXTMENU)
    menu = wait_until(lambda: [w for w in driver.windows() if w["class"] == "#32768" and w["visible"]], 10,
                      "the tray menu")[0]
    left, _, _, bottom = menu["rect"]
    expect(abs(left - anchor[0]) <= 2 and abs(bottom - anchor[1]) <= 2,
           f"the menu at {menu['rect']}, not at the icon's anchor {anchor}")
    keys.press("Escape")
    wait_until(lambda: not any(w["class"] == "#32768" and w["visible"] for w in driver.windows()), 10,
               "the menu to close on Esc")


if __name__ == "__main__":
    run_e2e(test)
