#!/usr/bin/env python3
"""The add dialog "新增任务": its three refusals where they belong, the typing rules of its
fields, the calendar, and the exact bytes a weekday task and a date-range task leave in
"date\\task.tsk"."""
import datetime
import os
import re

from harness import expect, run_e2e, wait_until
from harness.wine.win32 import EM_GETSEL, MESSAGE_ICON_ID
from kestrune_app import ADD, CB_GETCURSEL, CB_SETCURSEL, IDOK, Kestrune, task_file

INCOMPLETE = "数据不完整，请仔细检查！"
MONDAY, WEDNESDAY = 1, 3  # the dialog's lists start with Sunday
DIALOG_WEEKDAYS = ("星期日", "星期一", "星期二", "星期三", "星期四", "星期五", "星期六")
STANDBY, SHUT_DOWN = 2, 3


def icon_kind(session, driver, box):
    """"error" (a red sign) or "warning" (a yellow one) by the colours of the message box's
    icon; None while it shows neither."""
    icons = [c for c in driver.children(box) if c["id"] == MESSAGE_ICON_ID and c["visible"]]
    if not icons:
        return None
    width, height, rgb = session.pixels(tuple(icons[0]["rect"]))
    pixels = [rgb[i:i + 3] for i in range(0, len(rgb), 3)]
    red = sum(1 for r, g, b in pixels if r > 170 and g < 100 and b < 100)
    yellow = sum(1 for r, g, b in pixels if r > 170 and g > 150 and b < 100)
    if max(red, yellow) < width * height // 10:
        return None
    return "error" if red > yellow else "warning"


def test(session, paths):
    app = Kestrune(session, paths)
    driver = app.driver
    driver.click(app.control("add"))
    dialog, controls = app.window("新增任务")

    def add():
        driver.click(controls[ADD["add"]])

    def field(name):
        return driver.text(controls[ADD[name]])

    def refused(text, icon):
        """The refusal "错误" with this text and icon, answered."""
        box, _, _ = app.message_box("错误")
        shown = wait_until(lambda: icon_kind(session, driver, box), 10, "the message box's icon")
        expect(shown == icon, f"{text!r} shows the {shown} icon, not the {icon} icon")
        app.answer("错误", text, IDOK)

    def calendar_top_at(name):
        return driver.rect(calendar)["window"][1] == driver.rect(controls[ADD[name]])["window"][1]

    def retype(name, text, expected):
        # Typed keys arrive later than the driver's answer: each field is waited for.
        driver.set_text(controls[ADD[name]], "")
        driver.type(controls[ADD[name]], text)
        wait_until(lambda: field(name) == expected, 10, f"{name} to read {expected!r}")

    # Both weekday lists start on the weekday of the day the dialog was made.
    today = datetime.date.today().isoweekday() % 7
    selected = [driver.send(controls[ADD[name]], CB_GETCURSEL) for name in ("weekday_from", "weekday_to")]
    expect(selected in ([today, today], [(today + 6) % 7] * 2), f"the weekday lists start at {selected}")
    calendar = controls[ADD["calendar"]]
    expect(not driver.describe(calendar)["visible"], "the calendar shows at start")

    # Weekday mode (selected at start) with no time: refused with the warning icon.
    add()
    refused(INCOMPLETE, "warning")

    # Typing rules: 7 then 5 in the hours gives 75, which becomes 23, and the minutes follow.
    retype("hours", "75", "23")
    retype("minutes", "99", "59")
    retype("hours", "22", "22")
    # Every change of the hours selects the whole text of the minutes, which the focus follows.
    wait_until(lambda: driver.send(controls[ADD["minutes"]], EM_GETSEL) == 2 << 16, 10,
               "the minutes' text selected")
    retype("minutes", "3x0", "30")  # the letter is dropped
    retype("seconds", "00", "00")

    driver.send(controls[ADD["weekday_from"]], CB_SETCURSEL, WEDNESDAY)
    driver.send(controls[ADD["weekday_to"]], CB_SETCURSEL, MONDAY)
    add()
    refused("weekday is over！", "warning")
    expect(not os.path.exists(app.task_path), "a refused task was saved")

    # One day that is not today: a task active today could come due at 22:30 and end the
    # program mid-test. Not Sunday either, since a range starting on Sunday covers every day.
    other_day = (today + 1) % 7 or MONDAY
    driver.send(controls[ADD["weekday_from"]], CB_SETCURSEL, other_day)
    driver.send(controls[ADD["weekday_to"]], CB_SETCURSEL, other_day)
    driver.send(controls[ADD["action"]], CB_SETCURSEL, SHUT_DOWN)
    add()
    other_day_name = DIALOG_WEEKDAYS[other_day]
    weekday_task = ("按星期", other_day_name, other_day_name, "22:30:00", "关机")
    wait_until(lambda: os.path.exists(app.task_path), 10, "the task file")
    expect(app.read(app.task_path) == task_file([weekday_task]), "task file after the weekday task")

    # Date-range mode: empty dates, then dates long past.
    app.switch_on(controls[ADD["by_date"]])
    add()
    refused(INCOMPLETE, "error")  # the error icon in this mode
    retype("date_from", "20100506", "2010-05-06")
    retype("date_to", "2010512", "2010-05-12")  # 5 becomes 05, and a dash follows
    retype("date_to", "20100506", "2010-05-06")
    add()
    refused("time is over！", "warning")

    # The calendar opens at the top of the field it fills; a click into a date field and the
    # weekday mode close it.
    driver.click(controls[ADD["pick_to"]])
    wait_until(lambda: driver.describe(calendar)["visible"], 10, "the calendar for 到")
    expect(calendar_top_at("date_to"), "the calendar is not at the top of the 到 field")
    driver.click(controls[ADD["date_from"]])
    wait_until(lambda: not driver.describe(calendar)["visible"], 10,
               "a click into a date field to close the calendar")
    driver.click(controls[ADD["pick_to"]])
    wait_until(lambda: driver.describe(calendar)["visible"], 10, "the calendar for 到 again")
    app.switch_on(controls[ADD["by_weekday"]])
    wait_until(lambda: not driver.describe(calendar)["visible"], 10, "the weekday mode to close the calendar")
    app.switch_on(controls[ADD["by_date"]])

    # A picked date fills only the field whose button opened the calendar.
    driver.click(controls[ADD["pick_from"]])
    wait_until(lambda: driver.describe(calendar)["visible"], 10, "the calendar")
    expect(calendar_top_at("date_from"), "the calendar is not at the top of the 从 field")
    app.screenshot("add-dialog-calendar", dialog)
    left, top, right, bottom = driver.rect(calendar)["client"]
    driver.click(calendar, (right - left) // 2, int((bottom - top) * 0.62))
    wait_until(lambda: not driver.describe(calendar)["visible"], 10, "the calendar to close")
    picked = field("date_from")
    expect(re.fullmatch(r"\d{4}-\d{2}-\d{2}", picked), f"the calendar wrote {picked!r}")
    expect(field("date_to") == "2010-05-06", f"picking for 从 changed 到 to {field('date_to')!r}")
    retype("date_to", "20300601", "2030-06-01")
    retype("hours", "8", "8")
    retype("minutes", "5", "5")
    retype("seconds", "0", "0")
    driver.send(controls[ADD["action"]], CB_SETCURSEL, STANDBY)
    app.screenshot("add-dialog", dialog)
    add()
    date_task = ("按时间", picked, "2030-06-01", "8:5:0", "待机")
    wait_until(lambda: app.read(app.task_path) == task_file([weekday_task, date_task]), 10,
               "the task file to hold both tasks")
    # The dialog keeps its fields, and the same task can be added again.
    kept = [field(name) for name in ("date_from", "date_to", "hours", "minutes", "seconds")]
    expect(kept == [picked, "2030-06-01", "8", "5", "0"], f"the fields after adding: {kept}")
    expect(driver.describe(dialog)["visible"], "the dialog closed after adding")
    add()
    wait_until(lambda: app.read(app.task_path) == task_file([weekday_task, date_task, date_task]), 10,
               "the task file to hold the date-range task twice")
    rows = app.rows()
    expect([tuple(r[:5]) for r in rows["rows"]] == [weekday_task, date_task, date_task],
           f"rows {rows['rows']}")

    driver.click(controls[ADD["close"]])
    wait_until(lambda: not driver.describe(dialog)["visible"], 10, "the dialog to close")
    expect(field("date_from") == "" and field("hours") == "", "closing left the fields filled")


if __name__ == "__main__":
    run_e2e(test, locale="zh_CN.UTF-8")
