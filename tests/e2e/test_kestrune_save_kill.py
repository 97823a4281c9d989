#!/usr/bin/env python3
"""The task file's save through the Windows file store, killed part-way: save_kill_probe.exe
saves 3000 tasks over a file of 10 and is terminated just before each step of the save in turn
(creating the temporary file, each write, the flush, the close, the replacing move) and once
after it. After every kill "task.tsk" must be the old file or the new one byte for byte (old up
to the move, new after it), the next start must load it, and the next save must work and leave
no temporary file behind."""
import os
import shutil

from harness import expect, run_e2e
from kestrune_app import task_file

KILLED = 9  # the exit code the probe terminates itself with
OLD_COUNT, NEW_COUNT = 10, 3000


def tasks(count):
    return [("按时间", "2026-01-01", "2027-12-31", f"{k % 24}:00:00", "关机") for k in range(count)]


def test(session, paths):
    probe = paths.require(os.path.join(paths.fixtures, "save_kill_probe.exe"))
    old_bytes = task_file(tasks(OLD_COUNT), force=0)
    new_bytes = task_file(tasks(NEW_COUNT), force=1)
    report = os.path.join(session.workdir, "report.txt")

    def read(path):
        with open(path, "rb") as f:
            return f.read()

    def fresh_folder(name):
        folder = os.path.join(session.workdir, name)
        shutil.rmtree(folder, ignore_errors=True)
        os.makedirs(os.path.join(folder, "date"))
        with open(os.path.join(folder, "date", "task.tsk"), "wb") as f:
            f.write(old_bytes)
        return folder

    def save(folder, kill):
        return session.run(probe, "save", folder, str(NEW_COUNT), str(kill), report, timeout=60)

    def next_start_and_save(folder):
        """What the next start loads (count, flag) and whether the next change saved."""
        expect(session.run(probe, "next", folder, str(NEW_COUNT), report, timeout=60) == 0, "the probe's next start")
        return read(report).decode().split()

    # The steps of one whole save.
    folder = fresh_folder("whole")
    expect(save(folder, -1) == 0, "a save without a kill failed")
    steps = read(report).decode().split()
    expect(steps[-1] == "saved", f"the save reported {steps[-1]}")
    steps = steps[:-1]
    print("steps:", " ".join(steps))
    expect(steps.count("write") >= 5 and "replace" in steps, f"steps {steps}")
    expect(read(os.path.join(folder, "date", "task.tsk")) == new_bytes, "the whole save's bytes")
    replace = steps.index("replace")

    for kill in range(len(steps) + 1):
        where = f"killed before step {kill} ({steps[kill] if kill < len(steps) else 'after the save'})"
        folder = fresh_folder(f"kill-{kill}")
        task, temporary = (os.path.join(folder, "date", name) for name in ("task.tsk", "task.tsk.tmp"))
        code = save(folder, kill if kill < len(steps) else -1)
        expect(code == (KILLED if kill < len(steps) else 0), f"{where}: the probe ended with {code}")
        replaced = kill > replace
        expect(read(task) == (new_bytes if replaced else old_bytes),
               f"{where}: task.tsk is neither the old nor the new file as it should be")
        expect(os.path.exists(temporary) == (0 < kill <= replace), f"{where}: the temporary file")
        loaded = next_start_and_save(folder)
        expect(loaded == ([str(NEW_COUNT), "1"] if replaced else [str(OLD_COUNT), "0"]) + ["saved"],
               f"{where}: the next start loaded and saved {loaded}")
        expect(not os.path.exists(temporary), f"{where}: a stale temporary file survived the next save")
        expect(read(task) == new_bytes, f"{where}: the next save's bytes")
        print(where, "->", "new" if replaced else "old")


if __name__ == "__main__":
    run_e2e(test)
