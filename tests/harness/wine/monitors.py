"""Several monitors for Wine: Xvfb alone cannot show Wine more than one (with two screens and
Xinerama, Wine sees both at 0,0), so an Xephyr server with one screen per monitor, joined by
Xinerama, runs nested in a private Xvfb. Wine, told to read Xinerama rather than RandR and
given no virtual desktop, then reports the monitors where Xephyr's "-origin" put them, the first
one primary at (0, 0): a first screen placed right of the second gives a monitor left of the
primary, at negative Windows coordinates."""
import os

from ..common.processes import end_process
from ..common.xserver import XServer


class NestedMonitors(XServer):
    """An Xephyr display with `monitors` [(width, height, left, top), ...] (where each lies in the
    X root window; the first is Windows' primary), on an Xvfb large enough to hold its windows.
    `display`, screenshots and pixels are Xephyr's: its root window is the whole virtual screen,
    so a pixel at Windows coordinates (x, y) lies at (x - virtual left, y - virtual top)."""

    def __init__(self, workdir, monitors, log_path):
        width, height = root_size(monitors)
        super().__init__(workdir, width, height, log_path)
        self.monitors = list(monitors)
        self.host = XServer(workdir, width, height, log_path)
        self.host.client_auth = os.path.join(workdir, "Xauthority.host")

    def start(self, timeout=20.0):
        self.host.start(timeout)
        screens = [arg for w, h, x, y in self.monitors for arg in ("-origin", f"{x},{y}", "-screen", f"{w}x{h}x24")]
        self._launch(lambda server_auth: [
            "Xephyr", "-displayfd", "{fd}", "-auth", server_auth, "-nolisten", "tcp",
            *screens, "+xinerama", "-no-host-grab"], {**os.environ, **self.host.environment()}, timeout)

    def stop(self):
        if self.process:
            end_process(self.process)
            self.process = None
        self.host.stop()


def root_size(monitors):
    """The X root window's size that holds every monitor (width, height, left, top)."""
    return max(x + w for w, _, x, _ in monitors), max(y + h for _, h, _, y in monitors)
