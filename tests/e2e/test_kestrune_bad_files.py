#!/usr/bin/env python3
"""kestrune started over a damaged "task.tsk" and "sysset.dat": random bytes of several seeds
and sizes (0 and 1 byte among them) and a task file whose count record says 2^31 - 1. Each time
the main window shows, the program keeps running (its clock goes on, and it ends through its
exit question), and neither file is written: the program changes no byte nobody asked it to
change."""
import os
import random
import shutil
import struct

from harness import expect, run_e2e, wait_until
from harness.wine.win32 import LVM_GETITEMCOUNT
from kestrune_app import CAPTION, DRY_RUN_LOG, IDYES, RECORD, Kestrune, task_file, weekday_ahead

COUNT_MAX = 2 ** 31 - 1
EXIT_QUESTION = "退出后将不再自动关机！\r\n确定退出？"
A_TASK = ("按星期", weekday_ahead(1), weekday_ahead(1), "22:30:00", "关机")


def random_bytes(seed, size):
    return bytes(random.Random(seed).getrandbits(8) for _ in range(size))


def huge_count(tasks):
    """A task file whose count record says 2^31 - 1 but which holds only `tasks`."""
    data = bytearray(task_file(tasks))
    data[RECORD:RECORD + 4] = struct.pack("<i", COUNT_MAX)
    return bytes(data)


# (name, task file bytes, settings file bytes)
CASES = [
    ("empty", b"", b""),
    ("one byte", b"\x01", b"\xff"),
    ("seed 1, 200 bytes", random_bytes(1, 200), random_bytes(101, 200)),
    ("seed 2, 1000 bytes", random_bytes(2, 1000), random_bytes(102, 384)),
    ("seed 3, 64 KiB", random_bytes(3, 65536), random_bytes(103, 4096)),
    ("count 2^31-1, no task", huge_count([]), random_bytes(104, 385)),
    ("count 2^31-1, one task", huge_count([A_TASK]), b"\x00" * 383),
]


def test(session, paths):
    for name, tasks, settings in CASES:
        print("case:", name)
        slug = "".join(c if c.isalnum() else "-" for c in name)
        dist = os.path.join(session.workdir, "copies", slug)
        shutil.copytree(paths.require(paths.dist), dist)
        for file_name, data in (("task.tsk", tasks), ("sysset.dat", settings)):
            with open(os.path.join(dist, "date", file_name), "wb") as f:
                f.write(data)
        app = Kestrune(session, paths, dist=dist)
        clock = app.control("clock")
        first = app.driver.text(clock)
        wait_until(lambda: app.driver.text(clock) != first, 20, f"{name}: the clock to go on")
        rows = app.driver.send(app.control("table"), LVM_GETITEMCOUNT)
        print(f"  {rows} rows")
        expect(rows <= 32767, f"{name}: {rows} rows")
        app.screenshot(slug)
        expect(app.program.running(), f"{name}: the program ended")
        expect(app.read(app.task_path) == tasks, f"{name}: the task file was written")
        expect(app.read(app.settings_path) == settings, f"{name}: the settings file was written")
        expect(not os.path.exists(os.path.join(dist, DRY_RUN_LOG)), f"{name}: an action was run")
        expect(not any(f.endswith(".tmp") for f in os.listdir(os.path.join(dist, "date"))),
               f"{name}: a temporary file was left")
        # Still answering: the exit button's question ends it normally.
        app.driver.click(app.control("exit"))
        app.answer("警告", EXIT_QUESTION, IDYES)
        expect(app.program.wait(timeout=30) == 0, f"{name}: the exit code")
        app.driver.wait_gone(CAPTION, timeout=20)
        expect(app.read(app.task_path) == tasks and app.read(app.settings_path) == settings,
               f"{name}: a file was written on the way out")


if __name__ == "__main__":
    run_e2e(test, locale="zh_CN.UTF-8")
