#!/usr/bin/env python3
"""The execute-now buttons under a dry run: each click saves the task list first, then asks
for its action with the force of the option buttons ("正常" at start, "强制"). Standby returns
and the program runs on; restart and log off end the program at once, without the exit
question."""
import os

from harness import expect, run_e2e, wait_until
from kestrune_app import RECORD, Kestrune, dry_run_lines, task_file, weekday_ahead

# Not active today: only the buttons ask for actions.
TASKS = [
    ("按星期", weekday_ahead(1), weekday_ahead(2), "22:30:00", "关机"),
    ("按时间", "2030-05-06", "2030-06-01", "8:5:0", "待机"),
]


def write_tasks_with_stray_padding(dist):
    """The task file with bytes in its records' padding, which a reader ignores and a
    writer fills with zeros: a saved file is told apart from the one written here."""
    data = bytearray(task_file(TASKS))
    for end in range(RECORD, len(data) + 1, RECORD):
        data[end - 8:end] = b"\xee" * 8
    with open(os.path.join(dist, "date", "task.tsk"), "wb") as f:
        f.write(bytes(data))


def logged(app, count):
    lines = wait_until(lambda: (lambda l: l if len(l) >= count else None)(dry_run_lines(app.dist)), 20,
                       f"{count} dry-run lines")
    expect(len(lines) == count, f"dry-run log {lines}")
    return lines[-1][1:]


def ends_at_once(app):
    code = app.program.wait(timeout=30)
    expect(code == 0, f"the program ended with {code}")
    expect(not any(w["class"] == "#32770" and w["visible"] for w in app.driver.windows()),
           "a message box is up after the action")
    expect(app.read(app.task_path) == task_file(TASKS), "the task list was not saved before the action")


def test(session, paths):
    dist = session.private_copy(paths.require(paths.dist))
    write_tasks_with_stray_padding(dist)
    app = Kestrune(session, paths, dist=dist)
    driver = app.driver
    wait_until(lambda: app.rows()["count"] == 2, 20, "two rows")
    expect(app.checked(app.control("option_normal")) and not app.checked(app.control("option_force")),
           "正常 is not the option at start")

    driver.click(app.control("standby"))
    expect(logged(app, 1) == ["SetSuspendState", "待机", "hibernate=0 forceCritical=0 disableWakeEvent=1"],
           "a normal standby")
    expect(app.read(app.task_path) == task_file(TASKS), "standby did not save the task list first")
    expect(app.program.running(), "standby ended the program")

    driver.click(app.control("option_force"))
    wait_until(lambda: app.checked(app.control("option_force")), 10, "强制 to be selected")
    expect(not app.checked(app.control("option_normal")), "正常 stayed selected beside 强制")
    driver.click(app.control("standby"))
    expect(logged(app, 2) == ["SetSuspendState", "待机", "hibernate=0 forceCritical=1 disableWakeEvent=0"],
           "a forced standby")
    expect(app.program.running(), "standby ended the program")

    driver.click(app.control("restart"))
    expect(logged(app, 3) == ["ExitWindowsEx", "重启", "flags=6"], "a forced restart")
    ends_at_once(app)

    # Again with "正常": a log off.
    write_tasks_with_stray_padding(dist)
    app = Kestrune(session, paths, dist=dist)
    wait_until(lambda: app.rows()["count"] == 2, 20, "two rows")
    app.driver.click(app.control("log_off"))
    expect(logged(app, 4) == ["ExitWindowsEx", "注销", "flags=0"], "a normal log off")
    ends_at_once(app)


if __name__ == "__main__":
    run_e2e(test, locale="zh_CN.UTF-8")
