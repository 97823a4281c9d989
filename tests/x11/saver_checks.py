"""Checks the three savers' X11 tests share: waiting for a picture, the ways a saver ends,
and the shared-memory segments it leaves."""
import signal

from harness.x11 import E2EError, end_by_signal, expect, wait_until


def shm_segments_of(pid):
    """The System V shared-memory segments process `pid` created that still exist."""
    with open("/proc/sysvipc/shm") as f:
        rows = [line.split() for line in f.read().splitlines()[1:] if line.strip()]
    return [int(row[1]) for row in rows if int(row[4]) == pid]


def count(pixels, test, area=None):
    """How many pixels of (width, height, rgb) pass test(r, g, b), within area=(l, t, r, b)."""
    width, height, rgb = pixels
    left, top, right, bottom = area or (0, 0, width, height)
    right, bottom = min(right, width), min(bottom, height)
    found = 0
    for y in range(max(top, 0), bottom):
        row = rgb[(y * width + max(left, 0)) * 3:(y * width + right) * 3]
        found += sum(1 for i in range(0, len(row), 3) if test(row[i], row[i + 1], row[i + 2]))
    return found


def lit(r, g, b):
    return r + g + b > 0


def wait_for_picture(session, window, condition, what, shot, timeout=90):
    """Waits until condition(pixels) holds for what the window shows; saves it as `shot`."""
    def look():
        pixels = session.pixels(window)
        return pixels if condition(pixels) else None

    pixels = wait_until(look, timeout, what, interval=0.2)
    session.screenshot(shot, window)
    return pixels


def find_own_window(session, saver, title):
    window = session.probe("find", title, 20000, timeout=30)
    expect(saver.running(), f"{saver.name} ended early:\n{saver.log()}")
    return window


def expect_clean_end(saver, code, what):
    expect(code == 0, f"{saver.name} ended by {what} with exit code {code}:\n{saver.log()}")
    left = shm_segments_of(saver.process.pid)
    expect(not left, f"{saver.name} left shared-memory segments {left}")


def end_within_a_second(saver, sig=signal.SIGTERM):
    code, seconds = end_by_signal(saver, sig, limit=1.0)
    expect_clean_end(saver, code, f"signal {sig} after {seconds:.2f} s")
    print(f"{saver.name}: signal {int(sig)} ended it in {seconds:.3f} s with exit code 0")


def end_by_window(session, saver, window, how):
    """q, Escape (keys) or close (the window manager's close request)."""
    if how == "close":
        session.probe("close", window)
    else:
        session.probe("key", window, how)
    try:
        code = saver.wait(timeout=10)
    except Exception:
        raise E2EError(f"{saver.name} still runs 10 s after {how}")
    expect_clean_end(saver, code, how)


def expect_bad_window_id(session, name):
    code, output = session.run(name, ["--window-id", "0x3fffffe"])
    expect(code == 2 and "no window 0x3fffffe" in output, f"{name} on a missing window: {code} {output!r}")


def expect_shared_memory_used(saver, expected):
    segments = wait_until(lambda: shm_segments_of(saver.process.pid) or None, 10,
                          f"{saver.name}'s shared-memory image") if expected else shm_segments_of(saver.process.pid)
    expect(bool(segments) == expected, f"{saver.name}: shared-memory segments {segments}, expected {expected}")
