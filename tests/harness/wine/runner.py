"""Command line of an e2e test script: options, session, result, clean-up."""
import argparse
import contextlib
import os

from ..common.runner import run_session
from . import wine_prefix
from .session import WineSession


class Paths:
    """Where the Windows build under test put things."""

    def __init__(self, bin_dir):
        self.bin_dir = os.path.abspath(bin_dir)
        self.driver = os.path.join(self.bin_dir, "tools", "windriver", "windriver.exe")
        self.fixtures = os.path.join(self.bin_dir, "tests", "e2e", "fixtures")
        self.dist = os.path.join(self.bin_dir, "dist")

    def require(self, path):
        if not os.path.exists(path):
            raise FileNotFoundError(f"{path} is missing: build the {wine_prefix.BUILD} preset first")
        return path


def run_e2e(test, width=1024, height=768, locale=None, monitors=None):
    """Runs test(session, paths) in a fresh session and exits with 0 (passed) or 1; `monitors`
    ([(width, height, left, top), ...]) gives the session several monitors instead of one screen."""
    parser = argparse.ArgumentParser()
    parser.add_argument("--bin-dir", required=True, help="build folder of the win64 or win32 preset")
    parser.add_argument("--build", choices=wine_prefix.BUILDS, default="win64",
                        help="which build --bin-dir holds: win32 runs under CPU emulation")
    parser.add_argument("--artifacts", required=True, help="folder for screenshots and logs")
    parser.add_argument("--prefix-template", help="Wine prefix made by make_prefix.py")
    parser.add_argument("--keep", action="store_true", help="keep the session's temporary folder")
    parser.add_argument("--dpi", type=int, help="the screen's logical DPI (96 when not given; 144 is 150 %%)")

    @contextlib.contextmanager
    def session_with_driver(options, paths, size):
        wine_prefix.use_build(options.build)
        with WineSession(options.artifacts, options.prefix_template, *size, locale,
                         keep_prefix=options.keep, monitors=monitors, dpi=options.dpi) as session:
            session.use_driver(paths.require(paths.driver))
            yield session

    def open_session(options):
        size = (width, height)
        if options.dpi:
            # The same screen at a higher density: as many inches, more pixels.
            size = (width * options.dpi // 96, height * options.dpi // 96)
        paths = Paths(options.bin_dir)
        return session_with_driver(options, paths, size), (paths,)

    run_session(parser, open_session, test)
