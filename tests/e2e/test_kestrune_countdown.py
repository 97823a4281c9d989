#!/usr/bin/env python3
"""The one-off countdown ("普通模式"): starting with an empty field says "请输入时间！"; a running
countdown shows "剩余时间：…" and locks its fields; a countdown to a standby a minute ahead
raises the warning and, at its time, the dry run logs the forced standby while the program
goes on running."""
import datetime

from harness import expect, run_e2e, wait_until
from harness.wine.win32 import EM_SETSEL, WM_CHAR
from kestrune_app import CB_SETCURSEL, IDOK, WARNING, Kestrune, dry_run_lines, time_ahead

STANDBY_INDEX = 2  # "注销", "重启", "待机", "关机"


def is_red(rgb):
    r, g, b = rgb
    return r > 150 and g < 80 and b < 80


def test(session, paths):
    app = Kestrune(session, paths)
    driver = app.driver
    fields = [app.control(name) for name in ("hours", "minutes", "seconds")]
    label = app.control("remaining")

    def frame_is_red(warning):
        """Whether the middle of the bar across the top of the warning's client area is red."""
        left, top, right, _ = driver.rect(warning)["client"]
        middle = (left + right) // 2
        width, height, rgb = session.pixels((middle - 20, top + 12, middle + 20, top + 22))
        red = sum(1 for i in range(0, len(rgb), 3) if is_red(rgb[i:i + 3]))
        return red > width * height * 3 // 4

    def replace_with_key(field, key):
        driver.send(field, EM_SETSEL, 0, -1)
        driver.send(field, WM_CHAR, ord(key))
        return driver.text(field)

    def set_time(hours, minutes, seconds):
        for field, value in zip(fields, (hours, minutes, seconds)):
            driver.set_text(field, str(value))
        wait_until(lambda: [driver.text(f) for f in fields] == [str(hours), str(minutes), str(seconds)], 10,
                   "the countdown time")

    driver.click(app.control("countdown"))
    app.answer("警告", "请输入时间！", IDOK)
    expect(not driver.describe(label)["visible"], "the remaining time shows after a refused start")

    # Two hours ahead (or, late in the evening, the hours since then): the label counts.
    hours, minutes, seconds = time_ahead(0)
    set_time((hours + 2) % 24, minutes, seconds)
    driver.click(app.control("countdown"))
    wait_until(lambda: driver.describe(label)["visible"], 10, "the remaining time to show")
    text = wait_until(lambda: (lambda t: t if t != "剩余时间：" else None)(driver.text(label)), 10, "a remaining time")
    expect(text.startswith("剩余时间：") and text.endswith("秒") and "时" in text, f"the label reads {text!r}")
    app.screenshot("countdown-running")
    # A key sent (not typed) is handled before the answer comes back, and with the whole text
    # selected an unlocked field would take it in place of its text.
    typed = str((hours + 2) % 24)
    expect(replace_with_key(fields[0], "1") == typed, "a running countdown's field took a key")
    expect(not driver.describe(app.control("action"))["enabled"],
           "the action list is not locked while running")
    expect(driver.describe(app.control("force_countdown"))["enabled"], "强制执行 is locked while running")
    driver.click(app.control("countdown"))
    wait_until(lambda: not driver.describe(label)["visible"], 10, "the countdown to stop")
    expect(driver.describe(app.control("action"))["enabled"], "the action list stays locked after the stop")
    expect(replace_with_key(fields[0], "1") == "1", "a stopped countdown's field refused a key")

    # A forced standby 70 s ahead.
    hours, minutes, seconds = time_ahead(70)
    set_time(hours, minutes, seconds)
    driver.send(app.control("action"), CB_SETCURSEL, STANDBY_INDEX)
    driver.click(app.control("force_countdown"))
    wait_until(lambda: app.checked(app.control("force_countdown")), 10, "强制执行 of the countdown")
    driver.click(app.control("countdown"))
    warning, controls = app.window("警告", timeout=60)
    count = controls[WARNING["count"]]
    expect(driver.text(controls[WARNING["action"]]) == "待机", "the warning names another action")
    first = int(driver.text(count))
    expect(55 <= first <= 60, f"the warning started at {first}")
    # The red bar across the top blinks while the count runs.
    wait_until(lambda: frame_is_red(warning), 10, "the warning's red bar")
    wait_until(lambda: not frame_is_red(warning), 10, "the warning's red bar to blink off")
    wait_until(lambda: frame_is_red(warning), 10, "the warning's red bar to blink on again")
    lines = wait_until(lambda: dry_run_lines(app.dist), 90, "the standby request")
    expect(lines[0][1:] == ["SetSuspendState", "待机", "hibernate=0 forceCritical=1 disableWakeEvent=0"],
           f"dry-run log {lines}")
    logged = datetime.datetime.strptime(lines[0][0], "%Y-%m-%d %H:%M:%S")
    due = logged.replace(hour=hours, minute=minutes, second=seconds)
    expect(due <= logged <= due + datetime.timedelta(seconds=3), f"requested at {logged}, due at {due}")
    # Standby returns: the program runs on, and the label counts the time since.
    wait_until(lambda: driver.text(label) not in ("剩余时间：0", "剩余时间："), 10, "the label to count on")
    expect(app.program.running(), "standby ended the program")
    # Both ticks of the due second see the typed time (a real standby would only return after
    # the machine woke up, seconds later); no tick after that second asks again.
    lines = dry_run_lines(app.dist)
    expect(1 <= len(lines) <= 2 and all(line == lines[0] for line in lines), f"dry-run log {lines}")

    # The warning has counted down to 0: it stays on screen, its bar gone for good.
    wait_until(lambda: driver.text(count) == "0", 15, "the warning's count to reach 0")
    wait_until(lambda: not frame_is_red(warning), 10, "the red bar to go at 0")
    app.screenshot("warning-at-zero", warning)
    for _ in range(5):
        expect(not frame_is_red(warning) and driver.describe(warning)["visible"], "the ended warning changed")
    driver.click(controls[WARNING["dismiss"]])
    wait_until(lambda: not driver.describe(warning)["visible"], 10, "the dismissed warning to hide")


if __name__ == "__main__":
    run_e2e(test, locale="zh_CN.UTF-8")
