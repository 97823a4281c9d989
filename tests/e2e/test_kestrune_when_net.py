#!/usr/bin/env python3
"""A conditional run on the network falling quiet: kestrune is started with
`/whenidle net 100 1 待机 /dryrun` while the test sends about 200 KiB/s of UDP broadcasts out of
the machine's network interface (Wine's interface counters are Linux's). The window "条件执行"
shows the network line at or above 100 KB/s and not quiet; once the traffic stops, the line goes
below the limit and, after a quiet minute, the warning comes and after its minute the dry-run
log shows standby. Broadcasts need no host to answer them; only the sent bytes move."""
import socket
import threading
import time

from harness import E2EError, expect, run_e2e, wait_until, wine_prefix
from kestrune_app import CONDITION, DRY_RUN, Kestrune, dry_run_lines, status_reading

LIMIT = 100  # KB/s
DATAGRAM = bytes(1000)


class Traffic:
    """UDP broadcasts to the discard port, 20 datagrams every 100 ms, on a thread of its own."""

    def __init__(self):
        self.stop = threading.Event()
        self.socket = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
        self.socket.setsockopt(socket.SOL_SOCKET, socket.SO_BROADCAST, 1)
        self.thread = threading.Thread(target=self.run, daemon=True)
        self.thread.start()

    def run(self):
        while not self.stop.is_set():
            for _ in range(20):
                self.socket.sendto(DATAGRAM, ("255.255.255.255", 9))
            time.sleep(0.1)

    def end(self):
        self.stop.set()
        self.thread.join()
        self.socket.close()


def test(session, paths):
    traffic = Traffic()
    try:
        app = Kestrune(session, paths, args=("/whenidle", "net", str(LIMIT), "1", "待机", DRY_RUN))
        driver = app.driver
        state_line = app.control("condition_state")
        expect(f"网络低于 {LIMIT} KB/s" in driver.text(state_line), f"the status line reads {driver.text(state_line)!r}")
        driver.press(app.control("condition"))
        window, c = app.window("条件执行")
        status = c[CONDITION["status"]]
        expect(driver.describe(c[CONDITION["stop"]])["enabled"] and app.checked(c[CONDITION["net_on"]])
               and driver.text(c[CONDITION["net_kilobytes"]]) == str(LIMIT)
               and driver.text(c[CONDITION["net_minutes"]]) == "1",
               "the window does not show the command line's run")
        slack = wine_prefix.emulation_slack()
        measured = wait_until(lambda: (lambda m: m if m and m[0] >= LIMIT else None)(status_reading(driver.text(status), "网络")),
                              20 * slack, "the network line at or above the limit while the traffic runs")
        expect("未低于" in measured[1], f"with traffic, the network line reads {measured[1]!r}")
        app.screenshot("armed-traffic", window)
    finally:
        traffic.end()

    try:
        wait_until(lambda: "已低于" in driver.text(status), 30 * slack, "the network line below the limit")
        app.screenshot("armed-quiet", window)
        warning, _ = app.window("警告", timeout=120 * slack)
    except E2EError as error:
        raise E2EError(f"{error}; the window reads {driver.text(status)!r} (other traffic on the machine?)") from None
    app.screenshot("warning", warning)
    lines = wait_until(lambda: dry_run_lines(app.dist), 60 + 30 * slack, "the action in the dry-run log")
    expect([line[1:3] for line in lines] == [["SetSuspendState", "待机"]], f"the dry-run log: {lines}")
    wait_until(lambda: driver.text(state_line) == "", 10, "the run disarmed after its action")


if __name__ == "__main__":
    run_e2e(test, locale="zh_CN.UTF-8")
