"""End-to-end harness: real Windows programs under Wine on a private Xvfb display."""
from .checks import E2EError, dark_share, expect, wait_until
from .session import WineSession, Program
from .driver import Driver, DriverError
from .preview_host import close_preview_host, open_preview_host
from .runner import run_e2e
from .saver_host import SAVER_CLASS, start_full_screen_saver

__all__ = ["WineSession", "Program", "E2EError", "dark_share", "expect", "wait_until", "Driver", "DriverError", "run_e2e",
           "open_preview_host", "close_preview_host", "SAVER_CLASS", "start_full_screen_saver"]
