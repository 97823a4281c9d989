"""How a test step fails, and waiting for a condition with a time limit."""
import time


class E2EError(AssertionError):
    pass


def expect(condition, message):
    if not condition:
        raise E2EError(message)


def wait_until(condition, timeout, what, interval=0.05):
    """Polls `condition` until it returns a true value, which it returns; fails after `timeout`."""
    deadline = time.monotonic() + timeout
    while True:
        value = condition()
        if value:
            return value
        if time.monotonic() >= deadline:
            raise E2EError(f"timed out after {timeout:.1f} s waiting for {what}")
        time.sleep(interval)


def dark_share(pixels, step=4):
    """The share of sampled pixels (every `step`-th of every `step`-th row) that are black or nearly."""
    width, height, rgb = pixels
    total = dark = 0
    for y in range(0, height, step):
        row = rgb[y * width * 3:(y + 1) * width * 3]
        for i in range(0, len(row), 3 * step):
            total += 1
            dark += row[i] < 8 and row[i + 1] < 8 and row[i + 2] < 8
    return dark / max(total, 1)
