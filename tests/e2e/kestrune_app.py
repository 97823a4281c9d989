"""What the kestrune e2e tests share: the bytes of its data files, the program started on a
private copy of the distribution folder, its controls, rows and message boxes."""
import datetime
import os
import re
import struct
import time

from harness import DriverError, E2EError, expect, wait_until, wine_prefix
from harness.wine.win32 import BM_GETCHECK, CB_GETCURSEL, CB_SETCURSEL, IDNO, IDOK, IDYES, MESSAGE_TEXT_ID

CAPTION = "Kestrune—定时关机2.0"
EXE = "kestrune.exe"
DRY_RUN = "/dryrun"
DRY_RUN_LOG = "kestrune-dryrun.log"
RECORD = 128

CONTROL_IDS_HEADER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scheduler", "win32",
                                  "control_ids.h")


def read_control_ids(path=CONTROL_IDS_HEADER):
    """The program's own control ids, by window: {"Main": {"shut_down": 108, ...}, ...}. The
    names are the header's without "Id", the window and a trailing "Button", in snake case."""
    with open(path, encoding="utf-8") as f:
        text = f.read()
    windows = {}
    for window, name, value in re.findall(r"\bId(Main|Add|Set|Warning|Cond)(\w+)\s*=\s*(\d+)", text):
        name = re.sub(r"Button$", "", name)
        windows.setdefault(window, {})[re.sub(r"(?<!^)(?=[A-Z])", "_", name).lower()] = int(value)
    expect(len(windows) == 5, f"{path}: found the ids of {sorted(windows)} only")
    return windows


_IDS = read_control_ids()
MAIN, ADD, SETTINGS, WARNING, CONDITION = _IDS["Main"], _IDS["Add"], _IDS["Set"], _IDS["Warning"], _IDS["Cond"]



def text_field(text):
    data = text.encode("gbk")
    return struct.pack("<H", len(data)) + data


def record(data):
    return data + bytes(RECORD - len(data))


def task_file(tasks, force=0):
    """The bytes of "date\\task.tsk" for (mode, from, to, at, action) tuples."""
    records = [record(struct.pack("<h", force)), record(struct.pack("<i", len(tasks)))]
    records += [record(b"".join(text_field(field) for field in task)) for task in tasks]
    return b"".join(records)


def settings_file(top_most, auto_start, close_to_tray, saver, action):
    """The bytes of "date\\sysset.dat"; saver and action are (enabled, minutes, name)."""
    data = record(struct.pack("<hhh", top_most, auto_start, close_to_tray))
    for enabled, minutes, name in (saver, action):
        data += record(struct.pack("<hi", enabled, minutes) + text_field(name))
    return data


WEEKDAY_NAMES = ("星期一", "星期二", "星期三", "星期四", "星期五", "星期六", "星期日")


def weekday_ahead(days):
    """The name of the weekday `days` after today: a weekday task on that day alone is not
    active today, so it cannot come due (and end the program) while a test runs."""
    return WEEKDAY_NAMES[(datetime.date.today().weekday() + days) % 7]


def time_ahead(seconds):
    """The local time of day `seconds` from now, as (h, m, s); waits first when that would
    fall on the next day (a time of day before the present one has already passed)."""
    while True:
        now = datetime.datetime.now()
        target = now + datetime.timedelta(seconds=seconds)
        if target.date() == now.date():
            return target.hour, target.minute, target.second
        time.sleep(1)


def focus_rectangle_shown(session, rect):
    """Whether the dotted focus rectangle (every other pixel inverted, 3 pixels inside the
    button's edge) is drawn: along its left side neighbouring pixels differ far more than
    along the column beside it, where the picture's shading changes smoothly."""
    left, top, right, bottom = rect
    width, height, rgb = session.pixels((left, top, right, bottom))

    def roughness(x):
        column = [rgb[(y * width + x) * 3:(y * width + x) * 3 + 3] for y in range(4, height - 4)]
        return sum(sum(abs(a - b) for a, b in zip(p, q)) for p, q in zip(column, column[1:]))
    return roughness(3) > 4 * roughness(5) + 100


def status_reading(text, what):
    """In the condition window's status, the line that starts with `what` and a measured number
    ("CPU 74 %", "网络 203.4 KB/s"): (the number, the line), or None before the first measurement."""
    for line in text.splitlines():
        match = re.match(re.escape(what) + r" ([\d.]+) ", line)
        if match:
            return float(match.group(1)), line
    return None


def dry_run_lines(dist):
    path = os.path.join(dist, DRY_RUN_LOG)
    if not os.path.exists(path):
        return []
    with open(path, encoding="utf-8") as f:
        return [line.rstrip("\r\n").split("\t") for line in f if line.strip()]


class Kestrune:
    """kestrune.exe started on a private copy of the distribution folder."""

    def __init__(self, session, paths, tasks=None, force=0, args=(DRY_RUN,), dist=None, env=None):
        self.session = session
        self.driver = session.driver()
        self.dist = dist or session.private_copy(paths.require(paths.dist))
        if tasks is not None:
            with open(self.task_path, "wb") as f:
                f.write(task_file(tasks, force))
        self.program = session.start(os.path.join(self.dist, EXE), *args, env=env)
        try:
            self.hwnd = self.driver.find(CAPTION, timeout=60)["hwnd"]
        except DriverError as error:
            # Whether the program is still there tells a start that hangs from one that ended.
            state = "still running" if self.program.running() else f"ended with {self.program.process.returncode}"
            raise E2EError(f"{error}; kestrune.exe {state}") from None
        # The window exists, hidden, before its controls and rows; it shows when all is loaded.
        wait_until(lambda: self.driver.describe(self.hwnd)["visible"], 60, "the main window to show")
        self.controls = {c["id"]: c["hwnd"] for c in self.driver.children(self.hwnd)}

    @property
    def task_path(self):
        return os.path.join(self.dist, "date", "task.tsk")

    @property
    def settings_path(self):
        return os.path.join(self.dist, "date", "sysset.dat")

    def read(self, path):
        with open(path, "rb") as f:
            return f.read()

    def control(self, name):
        return self.controls[MAIN[name]]

    def checked(self, hwnd):
        return self.driver.send(hwnd, BM_GETCHECK) == 1

    def switch_on(self, box, tries=3):
        """Clicks a check box or radio button until it shows checked. On a loaded machine a
        synthetic click under Wine is now and then lost (seen in full runs: one of five boxes
        stayed off; a mode button stayed off and the next "增加" added a second weekday task);
        a lost click is retried."""
        for _ in range(tries):
            self.driver.click(box)
            try:
                return wait_until(lambda: self.checked(box), 5, "the check box to be checked")
            except E2EError:
                continue
        raise E2EError(f"button {box} stayed unchecked after {tries} clicks")

    def rows(self):
        return self.driver.list_items(self.control("table"))

    def window(self, caption, timeout=20):
        """A visible top-level window of the program with this caption, and its controls by id."""
        def shown():
            return [w for w in self.driver.windows()
                    if w["text"] == caption and w["visible"] and w["pid"] == self.windows_pid()]
        found = wait_until(shown, timeout, f"the window {caption!r}")[0]
        return found["hwnd"], {c["id"]: c["hwnd"] for c in self.driver.children(found["hwnd"])}

    def raise_warning(self):
        """The warning, raised through the quick mode: its time set a little more than a minute
        ahead and started (the default action, a shut-down only logged on a dry run). Returns
        the warning window and its controls by id; stop_quick_mode ends the run before its time."""
        # The warning comes when a minute is left: the fields must be typed and the mode started
        # before then, three times as slowly under emulation.
        lead = 5 * wine_prefix.emulation_slack()
        fields = [self.control(name) for name in ("hours", "minutes", "seconds")]
        values = [str(v) for v in time_ahead(60 + lead)]
        for field, value in zip(fields, values):
            self.driver.set_text(field, value)
        wait_until(lambda: [self.driver.text(f) for f in fields] == values, 10, "the quick mode's time")
        # Pressed, not clicked: the mouse left over the button would keep its hover picture.
        self.driver.press(self.control("countdown"))
        return self.window("警告", timeout=lead + 30)

    def stop_quick_mode(self):
        remaining = self.control("remaining")
        self.driver.press(self.control("countdown"))
        wait_until(lambda: not self.driver.describe(remaining)["visible"], 10, "the quick mode to stop")

    def windows_pid(self):
        return self.driver.describe(self.hwnd)["pid"]

    def message_box(self, title, timeout=20):
        """The program's message box with this title: (hwnd, text, its buttons by id)."""
        box = wait_until(lambda: [w for w in self.driver.windows()
                                  if w["class"] == "#32770" and w["text"] == title and w["visible"]],
                         timeout, f"a message box titled {title!r}")[0]
        children = {c["id"]: c for c in self.driver.children(box["hwnd"])}
        return box["hwnd"], children[MESSAGE_TEXT_ID]["text"], {i: c["hwnd"] for i, c in children.items()}

    def answer(self, title, expected_text, button):
        box, text, buttons = self.message_box(title)
        expect(text == expected_text, f"message box {title!r} says {text!r}, not {expected_text!r}")
        self.driver.click(buttons[button])
        wait_until(lambda: not any(w["hwnd"] == box and w["visible"] for w in self.driver.windows()),
                   20, f"the message box {title!r} to close")
        return box

    def tray_icon_shown(self):
        """Whether the notification area at the right end of the desktop's taskbar shows an
        icon (the program's is the only one there): pixels that differ from the bar's own."""
        bar = [w for w in self.driver.windows() if w["class"] == "Shell_TrayWnd" and w["visible"]]
        if not bar:
            return False  # Wine's desktop shows its bar only while it has something to show
        left, top, right, bottom = bar[0]["rect"]
        width, height, rgb = self.session.pixels((right - 24, top + 2, right - 2, bottom - 2))
        background = rgb[0:3]
        differing = sum(1 for i in range(0, len(rgb), 3) if rgb[i:i + 3] != background)
        return differing > width * height // 8

    def screenshot(self, name, hwnd=None):
        return self.session.screenshot(name, crop=self.driver.rect(hwnd or self.hwnd)["window"])
