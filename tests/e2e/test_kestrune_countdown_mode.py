#!/usr/bin/env python3
"""The quick mode's "倒计时": the three fields are hours, minutes and seconds from the start;
the label counts down, the warning comes at one minute, the standby is requested at zero and
the mode stops."""
import datetime

from harness import expect, run_e2e, wait_until
from kestrune_app import CB_SETCURSEL, WARNING, Kestrune, dry_run_lines

STANDBY_INDEX = 2  # "注销", "重启", "待机", "关机", ...


def seconds_of(label):
    """The seconds a "剩余时间：<h>时<m>分<s>秒" label reads, or None."""
    text = label.removeprefix("剩余时间：")
    try:
        hours, rest = text.split("时")
        minutes, rest = rest.split("分")
        return int(hours) * 3600 + int(minutes) * 60 + int(rest.removesuffix("秒"))
    except ValueError:
        return None


def test(session, paths):
    app = Kestrune(session, paths)
    driver = app.driver
    label = app.control("remaining")
    app.switch_on(app.control("quick_countdown"))
    expect(not app.checked(app.control("quick_at_time")), "到点执行 stayed chosen beside 倒计时")
    for name, value in (("hours", "0"), ("minutes", "1"), ("seconds", "10")):
        driver.set_text(app.control(name), value)
    wait_until(lambda: [driver.text(app.control(n)) for n in ("hours", "minutes", "seconds")] == ["0", "1", "10"],
               10, "the countdown's fields")
    driver.send(app.control("action"), CB_SETCURSEL, STANDBY_INDEX)
    driver.click(app.control("countdown"))
    started = datetime.datetime.now()
    wait_until(lambda: driver.describe(label)["visible"], 10, "the remaining time to show")
    left = wait_until(lambda: seconds_of(driver.text(label)), 10, "a remaining time")
    expect(60 < left <= 70, f"the label reads {driver.text(label)!r}")
    expect(not driver.describe(app.control("quick_at_time"))["enabled"], "the kind is not locked while running")
    app.screenshot("countdown-mode-running")

    warning, controls = app.window("警告", timeout=30)
    first = int(driver.text(controls[WARNING["count"]]))
    expect(50 <= first <= 60, f"the warning started at {first}")
    lines = wait_until(lambda: dry_run_lines(app.dist), 80, "the standby request")
    expect(lines[0][1:3] == ["SetSuspendState", "待机"], f"dry-run log {lines}")
    logged = datetime.datetime.strptime(lines[0][0], "%Y-%m-%d %H:%M:%S")
    expect(datetime.timedelta(seconds=68) <= logged - started.replace(microsecond=0) <= datetime.timedelta(seconds=73),
           f"requested at {logged}, started at {started}")
    # The mode stops after its action: the label goes and the fields open again.
    wait_until(lambda: not driver.describe(label)["visible"], 10, "the countdown to stop")
    expect(driver.describe(app.control("action"))["enabled"], "the action list stays locked after the run")
    expect(app.program.running(), "standby ended the program")
    expect(len(dry_run_lines(app.dist)) == 1, f"more than one request: {dry_run_lines(app.dist)}")


if __name__ == "__main__":
    run_e2e(test, locale="zh_CN.UTF-8")
