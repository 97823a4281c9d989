"""Ending processes we started, by id, without leaving any behind."""
import ctypes
import os
import signal
import subprocess

_PR_SET_PDEATHSIG = 1
_libc = ctypes.CDLL(None, use_errno=True)


def die_with_parent():
    """For preexec_fn: the child is killed when the harness dies, even by SIGKILL
    (ctest's timeout), so no X server or Wine program outlives a test. Wine's own
    helper processes follow: they end when their X display or their last client goes."""
    _libc.prctl(_PR_SET_PDEATHSIG, signal.SIGKILL)


def end_process(process, grace=3.0):
    """Ends a Popen process and its process group: SIGTERM, then SIGKILL after `grace`."""
    if process.poll() is None:
        _signal_group(process.pid, signal.SIGTERM)
        try:
            process.wait(timeout=grace)
        except subprocess.TimeoutExpired:
            _signal_group(process.pid, signal.SIGKILL)
            process.wait(timeout=10)
    # Anything else left in the group (children that outlived their parent).
    _signal_group(process.pid, signal.SIGKILL)


def _signal_group(pgid, sig):
    try:
        os.killpg(pgid, sig)
    except (ProcessLookupError, PermissionError):
        pass


def pids_with_environment(name, value):
    """Ids of this user's processes whose environment holds name=value."""
    wanted = f"{name}={value}".encode()
    found = []
    for entry in os.listdir("/proc"):
        if not entry.isdigit() or int(entry) == os.getpid():
            continue
        try:
            with open(f"/proc/{entry}/environ", "rb") as f:
                if wanted in f.read().split(b"\0"):
                    found.append(int(entry))
        except OSError:
            continue
    return found


def kill_pids(pids):
    for pid in pids:
        try:
            os.kill(pid, signal.SIGKILL)
        except (ProcessLookupError, PermissionError):
            pass
