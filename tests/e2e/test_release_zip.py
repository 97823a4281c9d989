#!/usr/bin/env python3
"""The Windows zip as a user unpacks it: into a folder whose path has spaces and Chinese
characters, kestrune.exe started from there adds a task and saves it in its own "date\\task.tsk",
and each screen saver of "res\\屏幕保护" starts full screen with "/s" and as a preview with "/p".
The zip holds the 32-bit build, so this runs only as e2e32.release_zip."""
import argparse
import datetime
import os
import sys
import zipfile

from harness import SAVER_CLASS, close_preview_host, expect, open_preview_host, run_e2e, wait_until
from harness.wine.win32 import CB_SETCURSEL, IDYES
from kestrune_app import ADD, EXE, Kestrune, task_file

WIDTH, HEIGHT = 1024, 768
SHUT_DOWN = 3
EXIT_QUESTION = "退出后将不再自动关机！\r\n确定退出？"
DIALOG_WEEKDAYS = ("星期日", "星期一", "星期二", "星期三", "星期四", "星期五", "星期六")
# saver, class of its full-screen and preview windows
SAVERS = (("corvane", "CorvaneFlockView"), ("pyrelle", SAVER_CLASS), ("rain", SAVER_CLASS))


def unpack(session, zip_path):
    """The zip unpacked as Windows' extractor does it, into a new folder with an awkward path;
    returns the one folder it holds."""
    target = os.path.join(session.workdir, "我的 下载", "新建 文件夹 (2)")
    os.makedirs(target)
    with zipfile.ZipFile(zip_path) as archive:
        archive.extractall(target)
    folders = os.listdir(target)
    expect(len(folders) == 1, f"the zip unpacks to {folders}")
    return os.path.join(target, folders[0])


def add_task(session, paths, folder):
    app = Kestrune(session, paths, dist=folder)
    driver = app.driver
    expect(not os.path.exists(app.task_path), "the zip holds a task file")
    driver.click(app.control("add"))
    dialog, controls = app.window("新增任务")

    def retype(name, text):
        # Typed keys arrive later than the driver's answer: each field is waited for.
        driver.set_text(controls[ADD[name]], "")
        driver.type(controls[ADD[name]], text)
        wait_until(lambda: driver.text(controls[ADD[name]]) == text, 20, f"{name} to read {text!r}")

    for name, text in (("hours", "22"), ("minutes", "30"), ("seconds", "00")):
        retype(name, text)
    # Not today, so the task cannot come due while the test runs; not Sunday, which as the
    # first day of a range covers the week.
    day = (datetime.date.today().isoweekday() % 7 + 1) % 7 or 1
    for name in ("weekday_from", "weekday_to"):
        driver.send(controls[ADD[name]], CB_SETCURSEL, day)
    driver.send(controls[ADD["action"]], CB_SETCURSEL, SHUT_DOWN)
    app.screenshot("add-dialog", dialog)
    driver.click(controls[ADD["add"]])
    task = ("按星期", DIALOG_WEEKDAYS[day], DIALOG_WEEKDAYS[day], "22:30:00", "关机")
    wait_until(lambda: os.path.exists(app.task_path) and app.read(app.task_path) == task_file([task]), 30,
               "the task in date\\task.tsk beside the unpacked program")
    driver.click(controls[ADD["close"]])
    wait_until(lambda: not driver.describe(dialog)["visible"], 20, "the dialog to close")
    wait_until(lambda: [tuple(r[:5]) for r in app.rows()["rows"]] == [task], 20, "the task's row")
    app.screenshot("main-with-task")
    driver.click(app.control("exit"))
    app.answer("警告", EXIT_QUESTION, IDYES)
    code = app.program.wait(timeout=30)
    expect(code == 0, f"kestrune ended with {code}")


def colours(pixels, step=8):
    """The colours of every step-th pixel of every step-th row."""
    width, height, rgb = pixels
    return {rgb[at:at + 3] for y in range(0, height, step) for at in range(y * width * 3, (y + 1) * width * 3, step * 3)}


def full_screen(session, driver, scr, window_class):
    before = session.pixels()
    program = session.start(scr, "/s")
    window = wait_until(lambda: next((w for w in driver.windows()
                                      if w["class"] == window_class and w["visible"]
                                      and w["rect"] == [0, 0, WIDTH, HEIGHT]), None),
                        60, f"{os.path.basename(scr)}'s full-screen window")
    # The saver draws once the screen is neither the desktop before it nor one plain colour
    # (the black of a window not yet drawn on, or the frozen desktop without stars).
    def drawn():
        pixels = session.pixels()
        return pixels != before and len(colours(pixels)) > 1
    wait_until(drawn, 90, f"{os.path.basename(scr)} to draw")
    session.screenshot(f"{os.path.basename(scr)}-full-screen")
    driver.key("a", window["hwnd"])
    code = program.wait(timeout=30)
    expect(code == 0, f"{os.path.basename(scr)} /s ended with {code} after a key")


def preview(session, driver, paths, scr, window_class):
    host_program, host = open_preview_host(session, driver, paths, "152", "112")
    saver = session.start(scr, "/p", str(host["hwnd"]))
    wait_until(lambda: [c for c in driver.children(host["hwnd"]) if c["class"] == window_class and c["visible"]],
               60, f"{os.path.basename(scr)}'s preview in the host")
    session.screenshot(f"{os.path.basename(scr)}-preview", crop=driver.rect(host["hwnd"])["window"])
    close_preview_host(driver, host_program, host)
    code = saver.wait(timeout=30)
    expect(code == 0, f"{os.path.basename(scr)} /p ended with {code} after its parent closed")


def main():
    parser = argparse.ArgumentParser(add_help=False)
    parser.add_argument("--zip", required=True, help="kestrune-<version>-win32.zip made by scripts/release.sh")
    options, rest = parser.parse_known_args()
    sys.argv = [sys.argv[0], *rest]

    def test(session, paths):
        folder = unpack(session, paths.require(options.zip))
        expect(os.path.exists(os.path.join(folder, EXE)), f"no {EXE} in {os.listdir(folder)}")
        add_task(session, paths, folder)
        driver = session.driver()
        for saver, window_class in SAVERS:
            scr = os.path.join(folder, "res", "屏幕保护", saver + ".scr")
            driver.place_cursor(500, 400)
            full_screen(session, driver, scr, window_class)
            preview(session, driver, paths, scr, window_class)

    run_e2e(test, width=WIDTH, height=HEIGHT, locale="zh_CN.UTF-8")


if __name__ == "__main__":
    main()
