#!/usr/bin/env python3
"""Our Linux savers beside the X screen saver daemon's hacks that do the same kind of job, on one
Xvfb, full screen (the root window): each program's CPU and the X server's from /proc, and the
frames it shows, counted where the program ends each frame.

    scripts/measure-linux-savers.py [--build-dir build/bench] [--before DIR] [--seconds 30]
                                    [--rounds 3] [--size 1920x1080] [--only NAME,...] [--install]

The programs run one at a time, each round in the same order, so ours and the peers alternate
over the same stretch of the machine's load. --before DIR adds the programs of another build
(say the commit before a change, built to DIR) as rows of their own, run in turn with the rest.
--install installs the peers with apt (they are not needed for anything else); without it, a
peer that is missing is left out with a note. The frames are counted by a small preloaded
library, built here with cc, that counts calls of the function each program calls once a frame.
"""
import argparse
import ctypes
import mmap
import os
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
TICKS = os.sysconf("SC_CLK_TCK")
PEER_PACKAGES = ["xscreensaver-data-extra", "xscreensaver-gl", "xscreensaver-gl-extra", "xsnow"]
HACKS = "/usr/libexec/xscreensaver"

# The calls the counting library can count; a program's row names the one it makes once a frame.
COUNTED = ["XFlush", "XSync", "XShmPutImage", "XPutImage", "glXSwapBuffers", "XdbeSwapBuffers", "XCopyArea"]

COUNTER_SOURCE = r"""
#define _GNU_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/mman.h>
#include <unistd.h>

static volatile unsigned long long *counts;

__attribute__((constructor)) static void open_counts(void) {
    const char *path = getenv("FRAME_COUNTS");
    if (!path) return;
    int fd = open(path, O_RDWR);
    if (fd < 0) return;
    void *map = mmap(0, 4096, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    close(fd);
    if (map != MAP_FAILED) counts = map;
}

#define COUNT(index, name, result, params, args)                  \
    result name params {                                         \
        static result (*real) params;                            \
        if (!real) real = (result (*) params)dlsym(RTLD_NEXT, #name); \
        if (counts) __atomic_add_fetch(&counts[index], 1, __ATOMIC_RELAXED); \
        return real args;                                        \
    }

typedef struct Display Display;
COUNT(0, XFlush, int, (Display *d), (d))
COUNT(1, XSync, int, (Display *d, int discard), (d, discard))
COUNT(2, XShmPutImage, int, (Display *d, unsigned long w, void *gc, void *im, int sx, int sy, int dx, int dy,
                             unsigned int wd, unsigned int ht, int ev), (d, w, gc, im, sx, sy, dx, dy, wd, ht, ev))
COUNT(3, XPutImage, int, (Display *d, unsigned long w, void *gc, void *im, int sx, int sy, int dx, int dy,
                          unsigned int wd, unsigned int ht), (d, w, gc, im, sx, sy, dx, dy, wd, ht))
COUNT(4, glXSwapBuffers, void, (Display *d, unsigned long w), (d, w))
COUNT(5, XdbeSwapBuffers, int, (Display *d, void *info, int n), (d, info, n))
COUNT(6, XCopyArea, int, (Display *d, unsigned long s, unsigned long t, void *gc, int sx, int sy, unsigned int w,
                          unsigned int h, int dx, int dy), (d, s, t, gc, sx, sy, w, h, dx, dy))
"""


class Program:
    def __init__(self, label, argv, frame_call, ours=False, package=None):
        self.label, self.argv, self.frame_call, self.ours, self.package = label, argv, frame_call, ours, package
        self.runs = []  # (seconds, program CPU seconds, server CPU seconds, frames)


def programs(build_dir, before_dir):
    rows = []

    def ours(label_suffix, directory):
        saver = lambda name: os.path.join(directory, "savers", name, "x11", name)  # noqa: E731
        # Our frame loop flushes once after every frame.
        return [Program(f"pyrelle{label_suffix}", [saver("pyrelle"), "--root", "--seed", "3"], "XFlush", True),
                Program(f"rain{label_suffix} (1000 stars, 1500 flakes)", [saver("rain"), "--root", "--seed", "3"],
                        "XFlush", True),
                Program(f"corvane{label_suffix}", [saver("corvane"), "--root", "--seed", "3"], "XFlush", True)]

    now = ours("", build_dir)
    then = ours(" (before)", before_dir) if before_dir else [None, None, None]
    # The daemon's hacks sync with the server once after every frame (their GL ones swap
    # buffers through the hack library's own binding, which the preload does not see); xsnow
    # swaps its double buffer once a frame.
    peers = [Program("fireworkx (-delay 25000)", [f"{HACKS}/fireworkx", "-root", "-delay", "25000"], "XSync",
                     package="xscreensaver-data-extra"),
             Program("xsnow (-cpuload 400)", ["/usr/games/xsnow", "-root", "-nomenu", "-cpuload", "400"],
                     "XdbeSwapBuffers", package="xsnow"),
             Program("flurry (-delay 10000)", [f"{HACKS}/flurry", "-root", "-delay", "10000"], "XSync",
                     package="xscreensaver-gl"),
             Program("glschool (-delay 10000)", [f"{HACKS}/glschool", "-root", "-delay", "10000"], "XSync",
                     package="xscreensaver-gl-extra")]
    # Each of ours before its peer, the older build of it beside it.
    for mine, older, peer in ((now[0], then[0], [peers[0]]), (now[1], then[1], [peers[1]]),
                              (now[2], then[2], peers[2:])):
        rows += [mine] + ([older] if older else []) + peer
    return rows


def install_peers():
    apt = ["apt-get", "install", "-y", "--no-install-recommends"] + PEER_PACKAGES
    if os.geteuid() != 0:
        apt = ["sudo"] + apt
    subprocess.run(apt, check=True)


def build_counter(workdir):
    source = os.path.join(workdir, "count_frames.c")
    library = os.path.join(workdir, "count_frames.so")
    with open(source, "w") as f:
        f.write(COUNTER_SOURCE)
    compiler = shutil.which("cc") or shutil.which("gcc") or shutil.which("clang")
    if not compiler:
        sys.exit("a C compiler (cc) is needed to build the frame counter")
    subprocess.run([compiler, "-O2", "-shared", "-fPIC", "-o", library, source, "-ldl"], check=True)
    return library


def cpu_seconds(pid):
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / TICKS  # utime, stime


class Xvfb:
    def __init__(self, size, workdir):
        width, height = size
        read_end, write_end = os.pipe()
        self.log = open(os.path.join(workdir, "xvfb.log"), "wb")
        self.process = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", f"{width}x{height}x24", "-nolisten", "tcp",
             "-noreset"], pass_fds=(write_end,), stdout=self.log, stderr=subprocess.STDOUT, start_new_session=True)
        os.close(write_end)
        with os.fdopen(read_end) as f:
            number = f.readline().strip()  # written once the server accepts clients
        if not number:
            sys.exit("Xvfb did not start: see " + self.log.name)
        self.display = f":{number}"

    def clear_root(self):
        """Paints the root window its background again, so no program starts from another's picture."""
        x11 = ctypes.CDLL("libX11.so.6")
        x11.XOpenDisplay.restype = ctypes.c_void_p
        x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
        x11.XDefaultRootWindow.restype = ctypes.c_ulong
        x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        x11.XClearWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
        x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
        x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
        display = x11.XOpenDisplay(self.display.encode())
        if display:
            x11.XClearWindow(display, x11.XDefaultRootWindow(display))
            x11.XSync(display, 0)
            x11.XCloseDisplay(display)

    def stop(self):
        self.process.terminate()
        self.process.wait(timeout=10)
        self.log.close()


def measure(program, server, counter, counts_path, warm_up, seconds, show_calls):
    with open(counts_path, "r+b") as f:
        f.write(bytes(4096))
    env = {**os.environ, "DISPLAY": server.display, "LD_PRELOAD": counter, "FRAME_COUNTS": counts_path}
    env.pop("XSCREENSAVER_WINDOW", None)
    with open(os.devnull, "wb") as null:
        process = subprocess.Popen(program.argv, env=env, stdout=null, stderr=null, start_new_session=True)
    index = COUNTED.index(program.frame_call)
    with open(counts_path, "r+b") as f:
        counts = mmap.mmap(f.fileno(), 4096)
    try:
        time.sleep(warm_up)  # a measured span, not a wait for a condition
        if process.poll() is not None:
            print(f"{program.label}: ended early with {process.returncode}", file=sys.stderr)
            return None
        frames_before = struct.unpack_from("Q", counts, 8 * index)[0]
        start = time.monotonic()
        cpu_before, server_before = cpu_seconds(process.pid), cpu_seconds(server.process.pid)
        time.sleep(seconds)
        wall = time.monotonic() - start
        cpu = cpu_seconds(process.pid) - cpu_before
        server_cpu = cpu_seconds(server.process.pid) - server_before
        frames = struct.unpack_from("Q", counts, 8 * index)[0] - frames_before
        if show_calls:
            calls = struct.unpack_from(f"{len(COUNTED)}Q", counts, 0)
            print(f"  {program.label}, calls from its start: " +
                  ", ".join(f"{name} {n}" for name, n in zip(COUNTED, calls)), flush=True)
        return wall, cpu, server_cpu, frames
    finally:
        os.killpg(process.pid, signal.SIGTERM)
        try:
            process.wait(timeout=10)
        except subprocess.TimeoutExpired:
            os.killpg(process.pid, signal.SIGKILL)
            process.wait()
        counts.close()


def per_frame_ms(seconds, frames):
    return 1000 * seconds / frames if frames else float("nan")


def summary(program):
    wall = sum(r[0] for r in program.runs)
    cpu = sum(r[1] for r in program.runs)
    server = sum(r[2] for r in program.runs)
    frames = sum(r[3] for r in program.runs)
    return {"fps": frames / wall, "cpu": 100 * cpu / wall, "server": 100 * server / wall,
            "ms": per_frame_ms(cpu, frames), "server_ms": per_frame_ms(server, frames),
            "total_ms": per_frame_ms(cpu + server, frames)}


def print_table(rows, size, load):
    print(f"\n{size[0]} x {size[1]}, {len(rows[0].runs)} rounds; load average before / after: {load[0]} / {load[1]}\n")
    print("| program | frames/s | program CPU, % of a core | X server CPU | CPU per frame: program + X server |")
    print("|---|---|---|---|---|")
    for program in rows:
        s = summary(program)
        print(f"| {program.label} | {s['fps']:.1f} | {s['cpu']:.1f} | {s['server']:.1f} | "
              f"{s['ms']:.2f} + {s['server_ms']:.2f} = {s['total_ms']:.2f} ms |")
    by_label = {p.label.split(" (")[0] + (" (before)" if "(before)" in p.label else ""): summary(p) for p in rows}
    print()
    for mine, peer in (("pyrelle", "fireworkx"), ("rain", "xsnow"), ("corvane", "flurry"), ("corvane", "glschool"),
                       ("pyrelle (before)", "fireworkx"), ("rain (before)", "xsnow")):
        if mine in by_label and peer in by_label:
            ratio = by_label[mine]["total_ms"] / by_label[peer]["total_ms"]
            print(f"{mine} / {peer}, per frame with the X server: {ratio:.2f}")
    for older, newer in (("pyrelle (before)", "pyrelle"), ("rain (before)", "rain"), ("corvane (before)", "corvane")):
        if older in by_label and newer in by_label:
            ratio = by_label[newer]["total_ms"] / by_label[older]["total_ms"]
            print(f"{newer} now / before, per frame with the X server: {ratio:.2f}")


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--build-dir", default=os.path.join(HERE, "..", "build", "bench"))
    parser.add_argument("--before", help="the build folder of other programs to run beside them")
    parser.add_argument("--seconds", type=float, default=30)
    parser.add_argument("--warm-up", type=float, default=5)
    parser.add_argument("--rounds", type=int, default=3)
    parser.add_argument("--size", default="1920x1080")
    parser.add_argument("--only", help="comma-separated first words of the rows to run (pyrelle,fireworkx,...)")
    parser.add_argument("--install", action="store_true", help="install the peers with apt first")
    parser.add_argument("--show-calls", action="store_true",
                        help="print every counted call, to check which one a program makes once a frame")
    options = parser.parse_args()
    size = tuple(int(v) for v in options.size.split("x"))
    if options.install:
        install_peers()
    if not shutil.which("Xvfb"):
        sys.exit("Xvfb is needed (package xvfb)")

    rows = []
    for program in programs(options.build_dir, options.before):
        name = program.label.split(" ")[0]
        if options.only and name not in options.only.split(","):
            continue
        if not os.access(program.argv[0], os.X_OK):
            hint = f" (package {program.package}; --install installs it)" if program.package else " (build it first)"
            print(f"left out: {program.label}: {program.argv[0]} is missing{hint}", file=sys.stderr)
            continue
        rows.append(program)
    if not rows:
        sys.exit("nothing to measure")

    workdir = tempfile.mkdtemp(prefix="measure-savers-")
    server = None
    try:
        counter = build_counter(workdir)
        counts_path = os.path.join(workdir, "counts")
        with open(counts_path, "wb") as f:
            f.write(bytes(4096))
        server = Xvfb(size, workdir)
        load_before = open("/proc/loadavg").read().split()[0]
        for round_number in range(options.rounds):
            for program in rows:
                server.clear_root()
                result = measure(program, server, counter, counts_path, options.warm_up, options.seconds,
                                 options.show_calls)
                if result:
                    program.runs.append(result)
                    wall, cpu, server_cpu, frames = result
                    print(f"round {round_number + 1}: {program.label}: {frames / wall:.1f} frames/s, "
                          f"{100 * cpu / wall:.1f} % + X server {100 * server_cpu / wall:.1f} %", flush=True)
        load_after = open("/proc/loadavg").read().split()[0]
        print_table([p for p in rows if p.runs], size, (load_before, load_after))
    finally:
        if server:
            server.stop()
        shutil.rmtree(workdir, ignore_errors=True)


if __name__ == "__main__":
    main()
