#!/usr/bin/env python3
"""A save that cannot write tells the user once and keeps the list: with a folder standing where
"task.tsk" belongs, so that the file cannot be replaced (a read-only file is no obstacle to Wine
run as root, as the tests may be), adding a task shows the box "错误" naming the file, the list
keeps the new task, and a second add while the failure goes on shows no second box. Once the
file can be written again the next change saves the whole list. A save on the way to a power
action never waits for a box: execute-now logs the failure to the dry-run log and goes on to
its action. The settings window's save says so likewise."""
import os

from harness import expect, run_e2e, wait_until
from kestrune_app import ADD, CB_SETCURSEL, IDOK, SETTINGS, Kestrune, dry_run_lines, task_file, \
    weekday_ahead

# Not active today: nothing comes due while the test runs.
OLD_TASK = ("按星期", weekday_ahead(1), weekday_ahead(2), "22:30:00", "关机")
NEW_TASK = ("按星期", weekday_ahead(3), weekday_ahead(3), "7:05:00", "待机")
WEEKDAYS_FROM_SUNDAY = ("星期日", "星期一", "星期二", "星期三", "星期四", "星期五", "星期六")
STANDBY = 2  # in the add dialog's action list


def windows_path(path):
    """The path as the program names it: Wine puts the Unix root on drive Z:."""
    return "Z:" + os.path.abspath(path).replace("/", "\\")


def failure_text(what, path, then):
    return (f"{what}保存失败！\r\n无法写入文件：{windows_path(path)}\r\n\r\n"
            f"{then}在本次运行中照常有效，但退出后将丢失。下次{'更改任务' if what == '计划任务' else '保存设置'}时会再次保存。")


def blocked(path, on):
    """Puts a folder in the file's place (its bytes are lost: the program still has them), or
    takes it away again."""
    if on:
        if os.path.exists(path):
            os.remove(path)
        os.mkdir(path)
    else:
        os.rmdir(path)


def test(session, paths):
    app = Kestrune(session, paths, tasks=[OLD_TASK])
    driver = app.driver
    wait_until(lambda: app.rows()["count"] == 1, 20, "the task of the file")
    blocked(app.task_path, True)

    driver.click(app.control("add"))
    dialog, controls = app.window("新增任务")
    for name in ("weekday_from", "weekday_to"):
        driver.send(controls[ADD[name]], CB_SETCURSEL, WEEKDAYS_FROM_SUNDAY.index(NEW_TASK[1]))
    for name, text in (("hours", "7"), ("minutes", "05"), ("seconds", "00")):
        driver.type(controls[ADD[name]], text)
        wait_until(lambda: driver.text(controls[ADD[name]]) == text, 10, f"{name} to read {text}")
    driver.send(controls[ADD["action"]], CB_SETCURSEL, STANDBY)

    def rows():
        return [tuple(r[:5]) for r in app.rows()["rows"]]

    driver.click(controls[ADD["add"]])
    box, text, _ = app.message_box("错误")
    app.screenshot("task-save-failed", box)
    expect(text == failure_text("计划任务", app.task_path, "任务列表"), f"the box says {text!r}")
    app.answer("错误", text, IDOK)
    expect(rows() == [OLD_TASK, NEW_TASK], f"the list after the failed save: {rows()}")
    expect(os.path.isdir(app.task_path), "the folder in the task file's place went")

    # The same failure again: no second box. Had one come, it would hold the dialog, and the
    # add after the file is writable again would not happen.
    driver.click(controls[ADD["add"]])
    wait_until(lambda: len(rows()) == 3, 10, "the second new row")
    blocked(app.task_path, False)
    driver.click(controls[ADD["add"]])
    whole_list = task_file([OLD_TASK] + [NEW_TASK] * 3)
    wait_until(lambda: os.path.isfile(app.task_path) and app.read(app.task_path) == whole_list, 10,
               "the whole list saved by the next change")
    expect(not any(w["class"] == "#32770" and w["visible"] for w in driver.windows()), "a message box is up")
    app.screenshot("list-kept")
    driver.click(controls[ADD["close"]])
    wait_until(lambda: not driver.describe(dialog)["visible"], 10, "the dialog to close")

    # Execute-now saves right before the action: the failure is logged and the action follows.
    blocked(app.task_path, True)
    driver.click(app.control("standby"))
    lines = wait_until(lambda: (lambda l: l if any(line[1] == "SetSuspendState" for line in l) else None)(
        dry_run_lines(app.dist)), 20, "the standby in the dry-run log")
    # Every failed save is logged: the two adds while the folder stood in the way, then the save
    # right before the action, which was asked for after it.
    failed = ["SaveFailed", "task", windows_path(app.task_path)]
    standby = ["SetSuspendState", "待机", "hibernate=0 forceCritical=0 disableWakeEvent=1"]
    logged = [line[1:] for line in lines]
    expect(logged == [failed, failed, failed, standby], f"dry-run log {lines}")
    expect(not any(w["class"] == "#32770" and w["visible"] for w in driver.windows()),
           "a message box came up on the way to the action")
    expect(app.program.running() and os.path.isdir(app.task_path), "after the standby")
    blocked(app.task_path, False)

    # The settings window's save.
    driver.click(app.control("settings"))
    window, settings = app.window("设置")
    blocked(app.settings_path, True)
    driver.click(settings[SETTINGS["save"]])
    box, text, _ = app.message_box("错误")
    app.screenshot("settings-save-failed", box)
    expect(text == failure_text("设置", app.settings_path, "设置"), f"the box says {text!r}")
    app.answer("错误", text, IDOK)
    blocked(app.settings_path, False)
    expect(app.program.running(), "the program ended")


if __name__ == "__main__":
    run_e2e(test, locale="zh_CN.UTF-8")
