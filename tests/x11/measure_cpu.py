"""CPU share of one core of each X11 saver drawing full screen (--root) on a 1920 x 1080
Xvfb, from /proc accounting: the program's user + system time over a span of wall time after
a warm-up, and the X server's over the same span (it copies every frame to the screen).

    python3 tests/x11/measure_cpu.py --build-dir build/bench --artifacts /tmp/cpu [--seconds 30]
"""
import os
import sys
import time

from harness.x11 import run_x11

SECONDS = 30
if "--seconds" in sys.argv:
    at = sys.argv.index("--seconds")
    SECONDS = int(sys.argv[at + 1])
    del sys.argv[at:at + 2]
WARM_UP = 5
TICKS = os.sysconf("SC_CLK_TCK")


def cpu_seconds(pid):
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / TICKS  # utime, stime


def test(session):
    for name, args in (("pyrelle", []), ("rain", []), ("corvane", [])):
        saver = session.start(name, ["--root", "--seed", "3", *args], env={"ASAN_OPTIONS": "detect_leaks=0"})
        time.sleep(WARM_UP)  # measured spans, not waits for a condition
        start_wall = time.monotonic()
        start_saver, start_server = cpu_seconds(saver.process.pid), cpu_seconds(session.server.process.pid)
        time.sleep(SECONDS)
        wall = time.monotonic() - start_wall
        used_saver = cpu_seconds(saver.process.pid) - start_saver
        used_server = cpu_seconds(session.server.process.pid) - start_server
        session.screenshot(f"{name}_1920x1080")
        saver.process.terminate()
        saver.wait(timeout=10)
        print(f"{name}: {100 * used_saver / wall:.1f} % of one core, X server {100 * used_server / wall:.1f} % "
              f"({wall:.1f} s)")


if __name__ == "__main__":
    run_x11(test, width=1920, height=1080)
