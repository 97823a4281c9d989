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
