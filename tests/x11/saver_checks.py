"""Checks the three savers' X11 tests share: waiting for a picture, the ways a saver ends,
the shared-memory segments it leaves, and the window against the canvas behind it."""
import os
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


def frames_shown(saver):
    """The frames a saver run with SAVER_CANVAS_CHECK has said it showed."""
    counts = [int(line.split()[1]) for line in saver.log().splitlines() if line.startswith("frames ")]
    return counts[-1] if counts else 0


def read_ppm(path):
    with open(path, "rb") as f:
        data = f.read()
    magic, width, height, depth, pixels = data.split(maxsplit=4)
    expect(magic == b"P6" and depth == b"255", f"{path} is no 8-bit binary PPM")
    return int(width), int(height), pixels


def expect_identical_pictures(session, name, args, steps, label):
    """Runs the saver on an 800 x 600 window of the test's own with a fixed seed; at the frame
    counts of `steps` resizes the window (at, "resize", W, H) or has it drawn again (at, "expose");
    200 frames after the last it ends the saver and compares what the window shows with the
    memory canvas it showed last, pixel for pixel."""
    (window,) = session.open_windows((0, 0, 800, 600, 0x404040))
    canvas_path = os.path.join(session.workdir, f"{label}.ppm")
    saver = session.start(name, ["--window-id", window, "--seed", "11", "--delay", "2000", *args],
                          env={"SAVER_CANVAS_CHECK": canvas_path}, label=label)
    for at, action, *sizes in [*steps, (steps[-1][0] + 200, "end")]:
        wait_until(lambda: frames_shown(saver) >= at or not saver.running(), 120, f"{label}: {at} frames")
        expect(saver.running(), f"{saver.name} ended early:\n{saver.log()}")
        if action == "end":
            code, _ = end_by_signal(saver, signal.SIGTERM, limit=10)
            expect(code == 0 and os.path.exists(canvas_path), f"{saver.name} ended with {code}:\n{saver.log()}")
        else:
            session.probe(action, window, *sizes)
    canvas_width, canvas_height, canvas = read_ppm(canvas_path)
    width, height, shown = session.pixels(window, label)
    expect(width >= canvas_width and height >= canvas_height,
           f"{label}: the window ({width}x{height}) is smaller than the canvas ({canvas_width}x{canvas_height})")
    row_bytes = canvas_width * 3
    differing = [y for y in range(canvas_height)
                 if shown[y * width * 3:y * width * 3 + row_bytes] != canvas[y * row_bytes:(y + 1) * row_bytes]]
    lit_pixels = sum(1 for i in range(0, len(canvas), 3) if canvas[i] or canvas[i + 1] or canvas[i + 2])
    print(f"{label}: {frames_shown(saver)} frames, canvas {canvas_width}x{canvas_height} with {lit_pixels} lit "
          f"pixels, {len(differing)} rows differ from the window")
    expect(not differing, f"{label}: rows {differing[:10]} of the window differ from the canvas")
    expect(lit_pixels > 500, f"{label}: the canvas shows almost nothing")
