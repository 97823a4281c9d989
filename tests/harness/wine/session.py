"""A Wine session: its own X display, its own Wine prefix, the programs it started."""
import os
import shutil
import subprocess
import tempfile
import time

from . import wine_prefix
from ..common.checks import E2EError
from .driver import Driver
from .monitors import NestedMonitors, root_size
from ..common.processes import die_with_parent, end_process, kill_pids, pids_with_environment
from ..common.xserver import XServer


SESSION_DIR_PREFIX = "kestrune-e2e-"


def remove_abandoned_sessions():
    """Removes session folders whose harness died without cleaning up (a Wine prefix
    is ~700 MB). Their processes are already gone: they die with the harness."""
    root = tempfile.gettempdir()
    for name in os.listdir(root):
        path = os.path.join(root, name)
        if not name.startswith(SESSION_DIR_PREFIX) or not os.path.isdir(path):
            continue
        try:
            with open(os.path.join(path, "owner.pid")) as f:
                os.kill(int(f.read()), 0)
            continue  # its owner still runs
        except (OSError, ValueError):
            shutil.rmtree(path, ignore_errors=True)


class Program:
    """A Windows program started under Wine; the Linux process is the Windows process."""

    def __init__(self, session, name, process):
        self.session = session
        self.name = name
        self.process = process

    @property
    def pid(self):
        return self.process.pid

    def running(self):
        return self.process.poll() is None

    def wait(self, timeout):
        """Waits for the program to end and returns its exit code (Unix: the low 8 bits)."""
        try:
            return self.process.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            raise E2EError(f"{self.name} still running after {timeout:.1f} s") from None

    def end(self):
        end_process(self.process)


class WineSession:
    """Use as a context manager; everything it started is ended on exit.

    prefix_template: a prefix made by make_prefix.py, copied for this session; without
    one the session boots a fresh prefix itself (slower).
    locale: LANG/LC_ALL for the Windows programs (e.g. "zh_CN.UTF-8" for code page 936).
    monitors: [(width, height, left, top), ...] for a desk of several monitors, the first one
    primary (see monitors.py); width and height are then the virtual screen's.
    """

    def __init__(self, artifacts, prefix_template=None, width=1024, height=768, locale=None,
                 keep_prefix=False, monitors=None, dpi=None):
        self.artifacts = os.path.abspath(artifacts)
        self.prefix_template = prefix_template
        self.monitors = monitors
        if monitors:
            width, height = root_size(monitors)
        self.width = width
        self.height = height
        self.locale = locale
        self.keep_prefix = keep_prefix
        self.dpi = dpi
        self.workdir = None
        self.prefix = None
        self.xserver = None
        self.programs = []
        self._driver = None
        self._driver_exe = None
        self._screenshot_count = 0
        self._locale_folder = None

    # -- life cycle -------------------------------------------------------------------
    def __enter__(self):
        os.makedirs(self.artifacts, exist_ok=True)
        self.workdir = tempfile.mkdtemp(prefix=SESSION_DIR_PREFIX)
        with open(os.path.join(self.workdir, "owner.pid"), "w") as f:
            f.write(str(os.getpid()))
        try:
            self._start()
        except BaseException:
            self.close()
            raise
        return self

    def __exit__(self, *exc):
        self.close()
        return False

    def _start(self):
        if self.monitors:
            self.xserver = NestedMonitors(self.workdir, self.monitors, self.log_path("xvfb.log"))
        else:
            self.xserver = XServer(self.workdir, self.width, self.height, self.log_path("xvfb.log"))
        self.xserver.start()
        if self.locale:
            self._locale_folder = wine_prefix.locale_folder(self.locale, self.workdir)
        self.prefix = os.path.join(self.workdir, "prefix")
        with open(self.log_path("wine.log"), "ab") as log:
            if self.prefix_template and os.path.isdir(self.prefix_template):
                wine_prefix.copy_prefix(self.prefix_template, self.prefix)
                # Without a virtual desktop its size does not matter.
                if not self.monitors and not _template_matches(self.prefix_template, self.width, self.height):
                    settings = wine_prefix.registry_text(self.width, self.height)
                    wine_prefix.import_registry(self.prefix, settings, self.environment(),
                                                self.workdir)
            else:
                wine_prefix.create_prefix(self.prefix, self.width, self.height,
                                          self.xserver.environment(), self.workdir, log)
            if self.dpi:
                wine_prefix.import_registry(self.prefix, wine_prefix.dpi_registry_text(self.dpi),
                                            self.environment(), self.workdir)
        if self.monitors:
            # Before any Wine process of the prefix runs: the server writes its own copy back.
            if self.dpi or not (self.prefix_template and os.path.isdir(self.prefix_template)):
                wine_prefix.wait_for_wineserver(self.environment(), timeout=120)
            wine_prefix.show_every_monitor(self.prefix)

    def close(self):
        if self._driver:
            self._driver.close()
            self._driver = None
        for program in self.programs:
            program.end()
        if self.prefix:
            env = self.environment()
            try:
                subprocess.run([wine_prefix.WINESERVER, "-k"], env=env, timeout=30,
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            except subprocess.TimeoutExpired:
                pass
            # Whatever Wine started for this prefix (wineserver, explorer, services...).
            deadline = time.monotonic() + 10
            while time.monotonic() < deadline:
                left = pids_with_environment("WINEPREFIX", self.prefix)
                if not left:
                    break
                kill_pids(left)
                time.sleep(0.1)
        if self.xserver:
            self.xserver.stop()
            self.xserver = None
        if self.workdir and not self.keep_prefix:
            shutil.rmtree(self.workdir, ignore_errors=True)
        self.workdir = None

    # -- running programs -------------------------------------------------------------
    def environment(self):
        env = {**os.environ, **self.xserver.environment(), **wine_prefix.base_environment(self.prefix)}
        if self.locale:
            env["LANG"] = env["LC_ALL"] = self.locale
        if self._locale_folder:
            env["LOCPATH"] = self._locale_folder
        return env

    def log_path(self, name):
        return os.path.join(self.artifacts, name)

    def start(self, exe, *args, cwd=None, env=None):
        """Starts a Windows program as a user would and returns its Program; `env` adds to or
        replaces variables of the session's environment for this program only."""
        name = os.path.basename(exe)
        log = open(self.log_path(f"{name}.log"), "ab")
        process = subprocess.Popen([wine_prefix.WINE, exe, *args], env={**self.environment(), **(env or {})},
                                   cwd=cwd or os.path.dirname(os.path.abspath(exe)),
                                   stdin=subprocess.DEVNULL, stdout=log, stderr=log,
                                   start_new_session=True, preexec_fn=die_with_parent)
        log.close()
        program = Program(self, name, process)
        self.programs.append(program)
        return program

    def private_copy(self, folder):
        """A copy of `folder` in this session's temporary space, gone with the session:
        e.g. the distribution folder, so a program's data files start as shipped."""
        target = os.path.join(self.workdir, "copies", os.path.basename(os.path.normpath(folder)))
        shutil.copytree(folder, target)
        return target

    def run(self, exe, *args, timeout=60, cwd=None):
        """Runs a program to its end and returns its exit code."""
        return self.start(exe, *args, cwd=cwd).wait(timeout)

    def driver(self, driver_exe=None):
        """The window driver, started on first use."""
        if self._driver is None:
            exe = driver_exe or self._driver_exe
            if not exe:
                raise E2EError("no window driver given")
            self._driver = Driver(exe, self.environment(), self.log_path("windriver.log"))
        return self._driver

    def use_driver(self, driver_exe):
        self._driver_exe = driver_exe

    # -- looking ----------------------------------------------------------------------
    def screenshot(self, name, crop=None):
        """Saves a PNG under the artifacts folder; `crop` is (left, top, right, bottom)."""
        self._screenshot_count += 1
        path = os.path.join(self.artifacts, f"{self._screenshot_count:02d}-{name}.png")
        return self.xserver.screenshot(path, crop)


    def pixels(self, crop=None):
        """The screen's pixels now, for checks: (width, height, RGB bytes); see XServer.pixels."""
        return self.xserver.pixels(crop)


def _template_matches(template, width, height):
    try:
        with open(os.path.join(template, "user.reg"), encoding="utf-8", errors="replace") as f:
            return f'"Default"="{width}x{height}"' in f.read()
    except OSError:
        return False
