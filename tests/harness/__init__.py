"""Test support as one package (ctest puts tests/ on PYTHONPATH):

- harness.common: waiting for conditions, processes, a private Xvfb, the one runner;
- harness.wine: the Windows programs under Wine (this package's own names, below);
- harness.x11: the savers' native X11 programs.
"""
from .common.checks import E2EError, dark_share, expect, wait_until
from .wine import wine_prefix
from .wine.driver import Driver, DriverError
from .wine.preview_host import close_preview_host, open_preview_host
from .wine.runner import run_e2e
from .wine.saver_host import SAVER_CLASS, start_full_screen_saver
from .wine.session import Program, WineSession

__all__ = ["WineSession", "Program", "E2EError", "dark_share", "expect", "wait_until", "Driver", "DriverError", "run_e2e",
           "open_preview_host", "close_preview_host", "SAVER_CLASS", "start_full_screen_saver", "wine_prefix"]
