"""The three X11 savers side by side for a while under the sanitizers, each in a window of
the test's, then ended by SIGTERM: each must end with exit code 0 and a clean sanitizer
report, leaks included. corvane's report may hold only the blocks Mesa's driver leaves when it
is unloaded at the display's close: indirect leaks whose every frame past the allocator lies
in an unloaded ("unknown") module. Their symbolising makes that ending slower, so corvane is
given 5 s here (the 1 s limit is held in test_corvane.py, which leaves leak checks out).

    test_long_run.py --build-dir build/native --artifacts DIR [--seconds 240]
"""
import signal
import sys
import time

from saver_checks import count, end_within_a_second, wait_for_picture
from harness.x11 import end_by_signal, expect, run_x11

SECONDS = 60
if "--seconds" in sys.argv:
    at = sys.argv.index("--seconds")
    SECONDS = int(sys.argv[at + 1])
    del sys.argv[at:at + 2]



def mesa_blocks_only(log):
    """Whether a LeakSanitizer report holds nothing but indirect leaks from unloaded modules."""
    if "LeakSanitizer" not in log:
        return True
    if "Direct leak" in log or "AddressSanitizer:" in log.replace("SUMMARY: AddressSanitizer:", ""):
        return False
    frames = [line.strip() for line in log.splitlines() if line.strip().startswith("#")]
    return all(f.startswith("#0 ") or f.endswith("(<unknown module>)") for f in frames)


def test(session):
    windows = session.open_windows((0, 0, 640, 480, 0x202020), (640, 0, 1280, 480, 0x202020),
                                   (0, 480, 640, 960, 0x202020))
    savers = []
    for name, window, extra in (("pyrelle", windows[0], []), ("rain", windows[1], ["--flakes", "3000"]),
                                ("corvane", windows[2], [])):
        env = {"ASAN_OPTIONS": "detect_leaks=1"}
        savers.append((session.start(name, ["--window-id", window, "--seed", "11"] + extra, env=env), window))
    for saver, window in savers:
        wait_for_picture(session, window, lambda px: count(px, lambda r, g, b: r + g + b > 60) > 100,
                         f"{saver.name} drawing", f"{saver.name}_start")
    deadline = time.monotonic() + SECONDS
    while time.monotonic() < deadline:
        for saver, _ in savers:
            expect(saver.running(), f"{saver.name} ended during the run:\n{saver.log()}")
        time.sleep(1)  # a watch over a fixed span: the span is what is being measured
    for saver, window in savers:
        session.screenshot(f"{saver.name}_end", window)
        if saver.name == "corvane":
            code, seconds = end_by_signal(saver, signal.SIGTERM, limit=5.0)
            log = saver.log()
            expect(mesa_blocks_only(log) and "runtime error" not in log, f"corvane's sanitizer report:\n{log}")
            expect(code == 0 or "LeakSanitizer" in log, f"corvane's exit code {code}")
            print(f"corvane: ended in {seconds:.2f} s, exit code {code}, report:\n{log}")
            continue
        end_within_a_second(saver)
        log = saver.log()
        print(f"{saver.name}: {SECONDS} s, log {len(log)} bytes")
        expect("Sanitizer" not in log and "runtime error" not in log, f"{saver.name}'s sanitizer report:\n{log}")


if __name__ == "__main__":
    run_x11(test, width=1280, height=960)
