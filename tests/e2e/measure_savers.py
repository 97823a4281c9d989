#!/usr/bin/env python3
"""What the savers cost the user's machine: each saver run full screen ("/s") under Wine on a
private Xvfb of a given size, its CPU share of one core and its peak memory.

CPU share: the saver's user + system time (all its threads, from /proc/<pid>/stat) over the wall
time of a fixed interval, taken once the first frame is on the screen; the prefix's wineserver,
the prefix's other Wine processes (the desktop, services, the idle window driver that set the
mouse down) and the X server are counted separately. Several intervals per
run and several runs; the figure is the median. The machine's load average is printed with each
run, as a loaded machine can slow a saver's timer down.

Peak memory: the saver process's peak resident set (VmHWM in /proc/<pid>/status) at the end of
its run: the Windows process with everything Wine maps into it (for the 32-bit build, the CPU
emulator's process that runs it).

    python3 tests/e2e/measure_savers.py --bin-dir build/win64 --artifacts /tmp/measure

The table goes to standard output and, with the raw figures, to <artifacts>/figures.json."""
import argparse
import json
import os
import shutil
import signal
import statistics
import sys
import tempfile
import time

from harness import WineSession, wait_until, wine_prefix
from harness.common.processes import kill_pids, pids_with_environment
from harness.common.xserver import XServer
from harness.wine.runner import Paths

SAVERS = ("rain", "pyrelle", "corvane")
TICKS = os.sysconf("SC_CLK_TCK")


def parse_size(text):
    width, height = text.lower().split("x")
    return int(width), int(height)


def cpu_seconds(pid):
    """User + system time of the process and all its threads so far, or None when it is gone."""
    try:
        with open(f"/proc/{pid}/stat") as f:
            fields = f.read().rsplit(")", 1)[1].split()
    except OSError:
        return None
    # After the command's closing parenthesis: state is field 3, utime 14, stime 15.
    return (int(fields[11]) + int(fields[12])) / TICKS


def peak_resident_mib(pid):
    try:
        with open(f"/proc/{pid}/status") as f:
            for line in f:
                if line.startswith("VmHWM:"):
                    return int(line.split()[1]) / 1024
    except OSError:
        pass
    return None


def command_name(pid):
    try:
        with open(f"/proc/{pid}/comm") as f:
            return f.read().strip()
    except OSError:
        return ""


def command_line(pid):
    try:
        with open(f"/proc/{pid}/cmdline", "rb") as f:
            return f.read().decode(errors="replace")
    except OSError:
        return ""


class Groups:
    """The processes whose time is counted, grouped: the saver, the wineserver, the prefix's
    other Wine processes, the X server. The saver is the process started and any process of
    the prefix running its file: a 32-bit saver runs in the CPU emulator, a child process."""

    def __init__(self, session, started_pid, scr_name):
        prefix_pids = [p for p in pids_with_environment("WINEPREFIX", session.prefix) if p != started_pid]
        saver = [started_pid] + [p for p in prefix_pids if scr_name in command_line(p)]
        prefix_pids = [p for p in prefix_pids if p not in saver]
        server = [p for p in prefix_pids if command_name(p).startswith("wineserver")]
        self.pids = {
            "saver": saver,
            "wineserver": server,
            "other_wine": [p for p in prefix_pids if p not in server],
            "xvfb": [session.xserver.process.pid],
        }

    def sample(self):
        return {group: sum(cpu_seconds(p) or 0.0 for p in pids) for group, pids in self.pids.items()}


def make_template(folder, build):
    """A booted prefix for the sessions to copy, as make_prefix.py makes the tests' one."""
    workdir = tempfile.mkdtemp(prefix="kestrune-measure-prefix-")
    xserver = XServer(workdir, 1024, 768, os.path.join(workdir, "xvfb.log"))
    try:
        xserver.start()
        with open(os.path.join(workdir, "wine.log"), "ab") as log:
            wine_prefix.create_prefix(folder, 1024, 768, xserver.environment(), workdir, log)
    finally:
        kill_pids(pids_with_environment("WINEPREFIX", folder))
        xserver.stop()
        shutil.rmtree(workdir, ignore_errors=True)


def measure_run(options, paths_scr, saver, size, run, template):
    width, height = size
    artifacts = os.path.join(options.artifacts, f"{saver}-{width}x{height}-{run}")
    scr = paths_scr[saver]
    result = {"saver": saver, "size": f"{width}x{height}", "run": run, "intervals": []}
    with WineSession(artifacts, template, width, height) as session:
        # As on a user's desk, the saver starts over a desktop that is already up, with the
        # mouse at rest: the window driver brings the prefix's desktop up, and the cursor is
        # put where it stays. A saver that is the session's first program can see the cursor
        # jump when the desktop appears, take that for a mouse move, and end at once.
        driver = session.driver(options.paths.require(options.paths.driver))
        driver.place_cursor(width // 2, height // 2)
        before = session.pixels()
        program = session.start(scr, "/s")

        # The first frame: the screen is no longer the desktop it was.
        def first_frame():
            if not program.running():
                raise RuntimeError(f"{saver} ended with exit code {program.process.returncode} before "
                                   f"its first frame (its log: {session.log_path(os.path.basename(scr) + '.log')})")
            return session.pixels() != before

        wait_until(first_frame, 60 * wine_prefix.emulation_slack(), f"{saver}'s first frame", interval=0.2)
        started = time.monotonic()
        session.screenshot("first-frame")
        groups = Groups(session, program.pid, os.path.basename(scr))
        result["pids"] = groups.pids
        time.sleep(options.warmup)
        result["load_before"] = os.getloadavg()[0]
        for _ in range(options.intervals):
            wall0, cpu0 = time.monotonic(), groups.sample()
            time.sleep(options.seconds)
            wall1, cpu1 = time.monotonic(), groups.sample()
            if not program.running():
                raise RuntimeError(f"{saver} ended during the measurement")
            wall = wall1 - wall0
            result["intervals"].append({g: (cpu1[g] - cpu0[g]) / wall for g in cpu0})
        result["load_after"] = os.getloadavg()[0]
        result["seconds_running"] = time.monotonic() - started
        peaks = [peak_resident_mib(p) for p in groups.pids["saver"]]
        result["peak_rss_mib"] = max((p for p in peaks if p is not None), default=None)
        session.screenshot("last")
    return result


def median_of(runs, group):
    return statistics.median(i[group] for r in runs for i in r["intervals"])


def percent(value):
    return f"{100 * value:.1f} %"


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--bin-dir", required=True, help="build folder of the win64 or win32 preset")
    parser.add_argument("--build", choices=wine_prefix.BUILDS, default="win64")
    parser.add_argument("--artifacts", required=True, help="folder for screenshots, logs and figures.json")
    parser.add_argument("--prefix-template", help="a prefix made by make_prefix.py (else one is booted)")
    parser.add_argument("--savers", default=",".join(SAVERS))
    parser.add_argument("--sizes", default="1024x768,1920x1080", help="screens the CPU share is measured on")
    parser.add_argument("--memory-sizes", default="1920x1080,3840x2160",
                        help="screens the peak memory is read on (a size not measured for CPU gets one short run)")
    parser.add_argument("--runs", type=int, default=2, help="saver starts per saver and screen")
    parser.add_argument("--intervals", type=int, default=3, help="measured intervals per run")
    parser.add_argument("--seconds", type=float, default=4.0, help="length of one interval")
    parser.add_argument("--warmup", type=float, default=1.0, help="seconds between the first frame and the first interval")
    options = parser.parse_args()

    signal.signal(signal.SIGTERM, lambda signum, _: sys.exit(f"stopped by signal {signum}"))
    wine_prefix.use_build(options.build)
    options.artifacts = os.path.abspath(options.artifacts)
    options.paths = Paths(options.bin_dir)
    shutil.rmtree(options.artifacts, ignore_errors=True)
    os.makedirs(options.artifacts)
    dist = os.path.join(os.path.abspath(options.bin_dir), "dist", "res", "屏幕保护")
    savers = [s for s in options.savers.split(",") if s]
    paths_scr = {s: os.path.join(dist, f"{s}.scr") for s in savers}
    for path in paths_scr.values():
        if not os.path.exists(path):
            sys.exit(f"{path} is missing: build the {options.build} preset's dist target first")
    cpu_sizes = [parse_size(s) for s in options.sizes.split(",") if s]
    memory_sizes = [parse_size(s) for s in options.memory_sizes.split(",") if s]

    template = options.prefix_template
    own_template = None
    if not template:
        own_template = tempfile.mkdtemp(prefix="kestrune-measure-template-")
        template = os.path.join(own_template, "prefix")
        print("booting a Wine prefix...", flush=True)
        make_template(template, options.build)
    results = []
    try:
        for size in cpu_sizes + [s for s in memory_sizes if s not in cpu_sizes]:
            runs = options.runs if size in cpu_sizes else 1
            for saver in savers:
                for run in range(runs):
                    if size not in cpu_sizes:
                        one = argparse.Namespace(**{**vars(options), "intervals": 1})
                        r = measure_run(one, paths_scr, saver, size, run, template)
                    else:
                        r = measure_run(options, paths_scr, saver, size, run, template)
                    results.append(r)
                    shares = ", ".join(f"{g} {percent(statistics.median(i[g] for i in r['intervals']))}"
                                       for g in r["intervals"][0])
                    print(f"{saver} {r['size']} run {run}: {shares}; peak RSS {r['peak_rss_mib']:.0f} MiB; "
                          f"load {r['load_before']:.1f}-{r['load_after']:.1f}", flush=True)
    finally:
        if own_template:
            shutil.rmtree(own_template, ignore_errors=True)
    with open(os.path.join(options.artifacts, "figures.json"), "w") as f:
        json.dump(results, f, indent=1)

    print()
    print("| saver | screen | saver CPU (median) | wineserver | other Wine processes | Xvfb | load average |")
    print("|---|---|---|---|---|---|---|")
    for size in cpu_sizes:
        for saver in savers:
            runs = [r for r in results if r["saver"] == saver and r["size"] == f"{size[0]}x{size[1]}"]
            loads = [r["load_before"] for r in runs] + [r["load_after"] for r in runs]
            print(f"| {saver} | {size[0]} x {size[1]} | {percent(median_of(runs, 'saver'))} "
                  f"(runs: {', '.join(percent(statistics.median(i['saver'] for i in r['intervals'])) for r in runs)}) "
                  f"| {percent(median_of(runs, 'wineserver'))} | {percent(median_of(runs, 'other_wine'))} "
                  f"| {percent(median_of(runs, 'xvfb'))} | {min(loads):.1f}-{max(loads):.1f} |")
    print()
    print("| saver | " + " | ".join(f"peak RSS at {w} x {h}" for w, h in memory_sizes) + " |")
    print("|---|" + "---|" * len(memory_sizes))
    for saver in savers:
        cells = []
        for w, h in memory_sizes:
            peaks = [r["peak_rss_mib"] for r in results if r["saver"] == saver and r["size"] == f"{w}x{h}"]
            cells.append(f"{max(peaks):.0f} MiB" if peaks and None not in peaks else "?")
        print(f"| {saver} | " + " | ".join(cells) + " |")


if __name__ == "__main__":
    main()
