"""The Win32 window driver (windriver.exe), kept running and spoken to over pipes."""
import json
import os
import select
import subprocess
import time

from . import wine_prefix
from ..common.checks import wait_until
from ..common.processes import die_with_parent, end_process


class DriverError(AssertionError):
    pass


def _escape(field):
    return str(field).replace("\\", "\\\\").replace("\t", "\\t").replace("\n", "\\n")


class Driver:
    def __init__(self, exe, env, log_path):
        self._log = open(log_path, "ab")
        self.process = subprocess.Popen([wine_prefix.WINE, exe], env=env, stdin=subprocess.PIPE,
                                        stdout=subprocess.PIPE, stderr=self._log,
                                        start_new_session=True, preexec_fn=die_with_parent)
        self._pending = b""

    def request(self, *fields, timeout=30.0, check=True):
        """Sends one command and returns its JSON answer as a dict."""
        line = "\t".join(_escape(f) for f in fields) + "\n"
        self._log.write(b"> " + line.encode())
        self.process.stdin.write(line.encode("utf-8"))
        self.process.stdin.flush()
        answer = json.loads(self._read_line(timeout))
        self._log.write(b"< " + json.dumps(answer, ensure_ascii=False).encode() + b"\n")
        self._log.flush()
        if check and not answer.get("ok"):
            raise DriverError(f"windriver {fields[0]}: {answer.get('error')}")
        return answer

    def _read_line(self, timeout):
        deadline = time.monotonic() + timeout
        fd = self.process.stdout.fileno()
        while b"\n" not in self._pending:
            left = deadline - time.monotonic()
            if left <= 0:
                raise DriverError(f"windriver gave no answer within {timeout:.0f} s")
            ready, _, _ = select.select([fd], [], [], left)
            if ready:
                chunk = os.read(fd, 65536)
                if not chunk:
                    raise DriverError("windriver ended unexpectedly")
                self._pending += chunk
        line, _, self._pending = self._pending.partition(b"\n")
        return line.decode("utf-8")

    # -- commands -------------------------------------------------------------------
    def find(self, caption, timeout=20.0):
        """Waits for a top-level window with exactly this caption; returns hwnd and pid."""
        ms = int(timeout * 1000)
        return self.request("find", caption, ms, timeout=timeout + 10)

    def wait_gone(self, caption, timeout=20.0):
        self.request("wait-gone", caption, int(timeout * 1000), timeout=timeout + 10)

    def wait_process(self, windows_pid, timeout=20.0):
        """Waits for a Windows process to end; its exit code, or None when it had
        already ended and been released before the call."""
        answer = self.request("wait-process", windows_pid, int(timeout * 1000),
                              timeout=timeout + 10)
        return answer.get("exit_code")

    def running(self, windows_pid):
        """Whether the Windows process is still there: it does not end within a tenth of a second."""
        try:
            self.wait_process(windows_pid, timeout=0.1)
            return False
        except DriverError:
            return True

    def windows(self):
        return self.request("windows")["windows"]

    def children(self, hwnd):
        return self.request("children", hwnd)["children"]

    def child(self, hwnd, control_id=None, cls=None, text=None):
        """The one descendant matching all given properties."""
        matches = [c for c in self.children(hwnd)
                   if (control_id is None or c["id"] == control_id)
                   and (cls is None or c["class"].lower() == cls.lower())
                   and (text is None or c["text"] == text)]
        if len(matches) != 1:
            raise DriverError(f"{len(matches)} children match id={control_id} class={cls} text={text}")
        return matches[0]

    def describe(self, hwnd):
        return self.request("describe", hwnd)["window"]

    def text(self, hwnd):
        return self.request("text", hwnd)["text"]

    def set_text(self, hwnd, text):
        self.request("set-text", hwnd, text)

    def rect(self, hwnd):
        return self.request("rect", hwnd)

    def click(self, hwnd, x=None, y=None):
        args = [] if x is None else [x, y]
        return self.request("click", hwnd, *args)

    def double_click(self, hwnd, x=None, y=None):
        args = [] if x is None else [x, y]
        return self.request("double-click", hwnd, *args)

    def right_click(self, hwnd, x=None, y=None):
        args = [] if x is None else [x, y]
        return self.request("right-click", hwnd, *args)

    def press(self, hwnd):
        self.request("press", hwnd)

    def focus(self, hwnd):
        self.request("focus", hwnd)

    def type(self, hwnd, text):
        self.request("type", hwnd, text)

    def key(self, key, hwnd=0):
        self.request("key", hwnd, key)

    def move(self, x, y):
        self.request("move", x, y)

    def cursor(self):
        answer = self.request("cursor")
        return answer["x"], answer["y"]

    def place_cursor(self, x, y, timeout=10.0):
        """Moves the mouse and waits until the cursor stays there. Under Wine a late echo of an
        earlier move can put the cursor back for a moment, so the move is repeated until three
        readings in a row, 0.1 s apart, agree."""
        readings = []

        def settled():
            readings.append(self.cursor())
            if readings[-1] != (x, y):
                self.move(x, y)
            return readings[-3:] == [(x, y)] * 3

        self.move(x, y)
        wait_until(settled, timeout, f"the cursor to stay at {x}, {y}", interval=0.1)

    def post(self, hwnd, message, wparam=0, lparam=0):
        self.request("post", hwnd, message, wparam, lparam)

    def send(self, hwnd, message, wparam=0, lparam=0):
        """Sends a message (2 s limit) and returns the window's answer."""
        return self.request("send", hwnd, message, wparam, lparam)["result"]

    def list_items(self, hwnd, max_rows=1000):
        """A report-style list view's texts: {"count", "selected" (-1: none), "rows": [[cells]]}."""
        return self.request("list-items", hwnd, max_rows)

    def close_window(self, hwnd):
        self.request("close", hwnd)

    def focus_info(self, hwnd):
        """The focus, active and capture windows of the thread that owns `hwnd`, as the
        program itself sees them."""
        return self.request("focus-info", hwnd)

    def accessible(self, hwnd):
        """Name, role, class and style of a window's client object, through oleacc."""
        return self.request("accessible", hwnd)

    def foreground(self):
        return self.request("foreground")["hwnd"]

    def system(self):
        """Code pages, user locale and screen DPI the programs see."""
        return self.request("system")

    def reg_value(self, key, name):
        """(type, bytes) of a value under HKEY_CURRENT_USER ("HKCU\\..." key), as the ANSI
        registry functions read it; None when the key or the value is missing."""
        answer = self.request("reg-value", key, name, check=False)
        if not answer.get("ok"):
            return None
        return answer["type"], bytes.fromhex(answer["bytes"])

    def screen(self):
        return self.request("screen")

    def register_message(self, name):
        """The number of a registered window message (e.g. the shell's "TaskbarCreated")."""
        return self.request("register-message", name)["message"]

    def broadcast(self, message, wparam=0, lparam=0):
        """Posts a message to every top-level window, as the shell does when it starts again."""
        self.request("broadcast", message, wparam, lparam)

    def tray_delete(self, hwnd, icon_id=None):
        """Takes a notification-area icon away, as a restarting shell loses it; without an id
        the driver searches for the window's icon. Returns the icon's id."""
        fields = (hwnd,) if icon_id is None else (hwnd, icon_id)
        return self.request("tray-delete", *fields)["id"]

    def dpi_changed(self, hwnd, dpi, rect):
        """Sends WM_DPICHANGED with the suggested window rectangle (left, top, right, bottom)."""
        return self.request("dpi-changed", hwnd, dpi, *rect)["result"]

    def refuse_registry_writes(self, key):
        """Leaves a key ("HKLM\\..." or "HKCU\\...") readable by all and writable by none."""
        self.request("reg-refuse-writes", key)

    def close(self):
        try:
            if self.process.poll() is None:
                self.process.stdin.write(b"quit\n")
                self.process.stdin.flush()
                self.process.wait(timeout=5)
        except (OSError, subprocess.TimeoutExpired):
            pass
        end_process(self.process)
        self._log.close()
