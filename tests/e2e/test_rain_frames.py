#!/usr/bin/env python3
"""rain.scr draws each frame in memory and copies it to the window; rain_frames.exe runs the
winter scene from one seed that way and all through GDI bitmaps (pens, brushes and BitBlt),
over a desktop with two windows, every element of the scene on, and holds the two frame by
frame, pixel for pixel. The last frame of each way is saved as a picture."""
import os

from harness import E2EError, run_e2e, wine_prefix
from rain_desktop import open_windows, reg_add

# Fewer for the 32-bit build, whose GDI drawing runs under CPU emulation.
FRAMES = {"win64": 400, "win32": 120}
# As in test_rain_scene.py: more twigs and candles than the defaults, so stems, needles,
# candles and flames come within the frames compared.
SETTINGS = [("Sterne", 1000), ("Tannen", 10), ("Kerzen", 30), ("Tannentreffer", 10), ("Fenstertreffer", 30),
            ("Silber", 10), ("Flocken", 1500), ("Wind", 10), ("Logo", 1)]


def ppm_to_png(ppm, png):
    """Rewrites a binary PPM as a PNG with the standard library alone."""
    import struct
    import zlib
    with open(ppm, "rb") as f:
        data = f.read()
    magic, width, height, depth, rest = data.split(maxsplit=4)
    if magic != b"P6" or depth != b"255":
        raise E2EError(f"{ppm} is not an 8-bit binary PPM")
    width, height = int(width), int(height)
    rows = b"".join(b"\0" + rest[y * width * 3:(y + 1) * width * 3] for y in range(height))

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))
    with open(png, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
                + chunk(b"IDAT", zlib.compress(rows, 6)) + chunk(b"IEND", b""))


def test(session, paths):
    driver = session.driver()
    program = paths.require(os.path.join(paths.fixtures, "rain_frames.exe"))
    open_windows(session, driver, paths)
    for name, value in SETTINGS:
        reg_add(session, name, value)
    code = session.run(program, str(FRAMES.get(wine_prefix.BUILD, 120)), session.workdir, timeout=240)
    for way in ("memory", "gdi"):
        ppm = os.path.join(session.workdir, f"{way}.ppm")
        if os.path.exists(ppm):
            ppm_to_png(ppm, session.log_path(f"last-frame-{way}.png"))
    if code != 0:
        raise E2EError(f"rain_frames.exe ended with {code}: the frames differ or could not be drawn "
                       f"(see {session.log_path('rain_frames.exe.log')})")


if __name__ == "__main__":
    run_e2e(test)
