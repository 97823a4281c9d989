"""The preview_host fixture: another program's plain window. The savers' tests use it as the
display settings that host a preview, and as the other window that takes the activation from
a running saver."""
import os

from ..common.checks import expect

CAPTION = "Preview Host"


def open_preview_host(session, driver, paths, *client_size):
    """Starts the fixture, optionally with a client width and height (as texts), and returns
    (program, window) once its window is there."""
    program = session.start(paths.require(os.path.join(paths.fixtures, "preview_host.exe")), *client_size)
    return program, driver.find(CAPTION, timeout=30)


def close_preview_host(driver, program, window):
    driver.close_window(window["hwnd"])
    expect(program.wait(timeout=15) == 0, "preview host exit code")
