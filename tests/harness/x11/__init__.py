"""The savers' native X11 programs on a private Xvfb display, with the x11_probe fixture."""
from .session import E2EError, X11Session, end_by_signal, expect, lit_share, run_x11, shm_segments, wait_until

__all__ = ["X11Session", "run_x11", "expect", "wait_until", "E2EError", "shm_segments", "lit_share", "end_by_signal"]
