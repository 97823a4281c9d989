#!/usr/bin/env python3
"""The warning's own answers: 推迟 with 5 minutes moves the first task's run (nothing at its old
time; its row shows the time left to the new one, marked), 取消本次 drops the second task's
run of the day; ended and started again the same day, kestrune keeps both decisions."""
import datetime

from harness import expect, run_e2e, wait_until, wine_prefix
from kestrune_app import CB_SETCURSEL, IDYES, WARNING, Kestrune, dry_run_lines, time_ahead

EXIT_QUESTION = "退出后将不再自动关机！\r\n确定退出？"
POSTPONE_MINUTES = ("5", "10", "15", "30", "60")


def every_day(moment, action):
    return ("按星期", "星期日", "星期日", f"{moment.hour}:{moment.minute:02d}:{moment.second:02d}", action)


def test(session, paths):
    lead = 15 * wine_prefix.emulation_slack()
    hours, minutes, seconds = time_ahead(60 + lead + 40)
    first_due = datetime.datetime.combine(datetime.date.today(), datetime.time(hours, minutes, seconds))
    second_due = first_due + datetime.timedelta(seconds=30)
    expect(second_due.date() == first_due.date(), "too close to midnight")
    app = Kestrune(session, paths, tasks=[every_day(first_due, "待机"), every_day(second_due, "待机")])
    driver = app.driver

    def status(row):
        return app.rows()["rows"][row][5]

    def warned():
        return app.window("警告", timeout=lead + 60)

    # The first run's warning: 推迟 by 5 minutes.
    warning, controls = warned()
    minutes_list = controls[WARNING["minutes"]]
    expect(driver.text(minutes_list).startswith("10"), f"the minutes list shows {driver.text(minutes_list)!r}")
    app.screenshot("warning-with-its-answers", warning)
    driver.send(minutes_list, CB_SETCURSEL, POSTPONE_MINUTES.index("5"))
    driver.click(controls[WARNING["postpone"]])
    wait_until(lambda: not driver.describe(warning)["visible"], 10, "the postponed warning to hide")
    text = wait_until(lambda: (lambda t: t if t.endswith("（已推迟）") else None)(status(0)), 10,
                      "the first row marked as postponed")
    expect(text.startswith("0时4分") or text.startswith("0时5分0秒"), f"the first row reads {text!r}")

    # The second run's warning comes on its own: 取消本次.
    warning, controls = warned()
    driver.click(controls[WARNING["cancel"]])
    wait_until(lambda: not driver.describe(warning)["visible"], 10, "the cancelled warning to hide")
    wait_until(lambda: status(1) == "本次已取消", 10, "the second row marked as cancelled")

    wait_until(lambda: datetime.datetime.now() >= second_due + datetime.timedelta(seconds=3), 60,
               "both old times to pass")
    expect(not dry_run_lines(app.dist), f"an action ran: {dry_run_lines(app.dist)}")

    # Ended and started again: both decisions hold.
    driver.click(app.control("exit"))
    app.answer("警告", EXIT_QUESTION, IDYES)
    expect(app.program.wait(timeout=30) == 0, "the exit code")
    app = Kestrune(session, paths, dist=app.dist)
    wait_until(lambda: status(0).endswith("（已推迟）") and status(1) == "本次已取消", 20,
               "both rows as they were before the restart")
    app.screenshot("rows-after-the-restart")
    expect(not [w for w in driver.windows() if w["text"] == "警告" and w["visible"]], "a warning after the restart")
    expect(not dry_run_lines(app.dist), f"an action ran after the restart: {dry_run_lines(app.dist)}")


if __name__ == "__main__":
    run_e2e(test, locale="zh_CN.UTF-8")
