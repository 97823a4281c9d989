"""A private Xvfb display for the savers' native X11 programs, and the probe that opens
windows and takes screenshots on it. Standard library only."""
import argparse
import os
import shutil
import signal
import subprocess
import tempfile
import time

from ..common.checks import E2EError, expect, wait_until
from ..common.processes import die_with_parent, end_process
from ..common.runner import run_session
from ..common.xserver import XServer

__all__ = ["X11Session", "run_x11", "expect", "wait_until", "E2EError", "shm_segments", "lit_share", "end_by_signal"]


def shm_segments():
    """Ids of the System V shared-memory segments that exist now."""
    with open("/proc/sysvipc/shm") as f:
        lines = f.read().splitlines()[1:]
    return {int(line.split()[1]) for line in lines if line.strip()}


class Saver:
    """A saver program we started."""

    def __init__(self, name, process, log_path):
        self.name = name
        self.process = process
        self.log_path = log_path

    def running(self):
        return self.process.poll() is None

    def wait(self, timeout):
        return self.process.wait(timeout=timeout)

    def log(self):
        with open(self.log_path, errors="replace") as f:
            return f.read()


class X11Session:
    def __init__(self, build_dir, artifacts, width, height, xvfb_args=()):
        self.build_dir = build_dir
        self.artifacts = artifacts
        self.width, self.height = width, height
        self.xvfb_args = list(xvfb_args)
        self.workdir = tempfile.mkdtemp(prefix="x11-savers-")
        self.processes = []
        self.server = None

    def program(self, name):
        path = os.path.join(self.build_dir, "savers", name, "x11", name)
        if not os.path.exists(path):
            raise FileNotFoundError(f"{path} is missing: build the native preset first")
        return path

    @property
    def probe_path(self):
        return os.path.join(self.build_dir, "tests", "x11", "x11_probe")

    def __enter__(self):
        os.makedirs(self.artifacts, exist_ok=True)
        self.server = XServer(self.workdir, self.width, self.height, os.path.join(self.artifacts, "xvfb.log"),
                              extra_args=self.xvfb_args)
        self.server.start()
        return self

    def __exit__(self, *exc):
        for process in reversed(self.processes):
            end_process(process)
        if self.server:
            self.server.stop()
        shutil.rmtree(self.workdir, ignore_errors=True)

    def env(self, extra=None):
        env = {**os.environ, **self.server.environment()}
        env.pop("XSCREENSAVER_WINDOW", None)
        # LeakSanitizer's scan at exit takes up to half a second on a loaded machine, which
        # would blur the one-second limit on ending; test_long_run.py checks for leaks.
        env.setdefault("ASAN_OPTIONS", "detect_leaks=0")
        env.update(extra or {})
        return env

    def start(self, name, args, env=None, label=None):
        label = label or name
        log_path = os.path.join(self.artifacts, f"{label}.log")
        log = open(log_path, "wb")
        process = subprocess.Popen([self.program(name)] + list(args), env=self.env(env), stdout=log,
                                   stderr=subprocess.STDOUT, start_new_session=True, preexec_fn=die_with_parent)
        log.close()
        self.processes.append(process)
        return Saver(label, process, log_path)

    def run(self, name, args, env=None, timeout=20):
        """Runs a program to its end: (exit code, output)."""
        done = subprocess.run([self.program(name)] + list(args), env=self.env(env), capture_output=True,
                              text=True, timeout=timeout)
        return done.returncode, done.stdout + done.stderr

    def probe(self, *args, timeout=20):
        done = subprocess.run([self.probe_path] + [str(a) for a in args], env=self.env(), capture_output=True,
                              text=True, timeout=timeout)
        expect(done.returncode == 0, f"x11_probe {' '.join(map(str, args))} failed: {done.stderr.strip()}")
        return done.stdout.strip()

    def open_windows(self, *rects):
        """Opens plain windows at root rectangles (left, top, right, bottom[, 0xRRGGBB]);
        returns their ids. They stay until the session ends."""
        specs = [",".join(f"{v:x}" if i == 4 else str(v) for i, v in enumerate(r)) for r in rects]
        process = subprocess.Popen([self.probe_path, "windows"] + specs, env=self.env(), stdin=subprocess.PIPE,
                                   stdout=subprocess.PIPE, text=True, start_new_session=True,
                                   preexec_fn=die_with_parent)
        self.processes.append(process)
        ids = []
        for _ in rects:
            line = process.stdout.readline()  # the probe prints once every window is mapped
            expect(line.startswith("window "), f"x11_probe windows printed {line!r}")
            ids.append(line.split()[1])
        return ids

    def screenshot(self, name, window="root"):
        path = os.path.join(self.artifacts, f"{name}.png")
        self.probe("shot", window, path)
        return path

    def pixels(self, window="root", name="_latest"):
        """(width, height, RGB bytes) of what the window shows; also kept as NAME.png."""
        png = os.path.join(self.artifacts, f"{name}.png")
        raw = os.path.join(self.workdir, "pixels.rgb")
        size = self.probe("shot", window, png, raw)
        width, height = (int(v) for v in size.split("x"))
        with open(raw, "rb") as f:
            return width, height, f.read()


def lit_share(pixels, is_lit=lambda r, g, b: r + g + b > 0):
    width, height, rgb = pixels
    lit = sum(1 for i in range(0, len(rgb), 3) if is_lit(rgb[i], rgb[i + 1], rgb[i + 2]))
    return lit / max(width * height, 1)


def end_by_signal(saver, sig=signal.SIGTERM, limit=1.0):
    """Sends the signal and returns (exit code, seconds it took); fails beyond `limit`."""
    started = time.monotonic()
    os.kill(saver.process.pid, sig)
    try:
        code = saver.wait(timeout=limit)
    except subprocess.TimeoutExpired:
        raise E2EError(f"{saver.name} still ran {limit} s after signal {sig}")
    return code, time.monotonic() - started


def run_x11(test, width=1024, height=768, xvfb_args=()):
    """Runs test(session) on a fresh Xvfb and exits with 0 (passed) or 1."""
    parser = argparse.ArgumentParser()
    parser.add_argument("--build-dir", required=True, help="build folder of the native or bench preset")
    parser.add_argument("--artifacts", required=True, help="folder for screenshots and logs")
    run_session(parser, lambda options: (
        X11Session(options.build_dir, options.artifacts, width, height, xvfb_args), ()), test)
