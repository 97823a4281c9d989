#!/usr/bin/env python3
"""The settings window "设置": saving writes "date\\sysset.dat" and the autostart value
"MySoftware"; reopening shows what was saved; "预览" has the shell open the chosen saver file
with the parameters "1" (a probe program in the saver folder records how it was started);
with close-to-tray on, the close box hides the main window and a click on the tray icon brings
it back where it was."""
import os
import shutil
import subprocess

from harness import expect, run_e2e, wait_until
from harness import wine_prefix
from kestrune_app import CB_GETCURSEL, CB_SETCURSEL, SETTINGS, Kestrune, settings_file

RUN_KEY = r"HKLM\Software\Microsoft\Windows\CurrentVersion\Run"
SHUT_DOWN_INDEX = 1  # "待机", "关机", "注销", "重启"
# The main window, the settings window, the add dialog and the warning window.
WINDOW_CLASSES = ("KestruneMain", "KestruneSettings", "KestruneAddTask", "KestruneWarning")


def topmost_classes(app):
    """The classes of the program's four windows that sit on top, shown or not."""
    pid = app.windows_pid()
    return {w["class"] for w in app.driver.windows()
            if w["pid"] == pid and w["class"] in WINDOW_CLASSES and w["topmost"]}


def autostart_value(session):
    result = subprocess.run([wine_prefix.WINE, "reg", "query", RUN_KEY, "/v", "MySoftware",
                             *wine_prefix.program_registry_view()],
                            env=session.environment(), capture_output=True, timeout=60)
    for line in result.stdout.decode("utf-8", "replace").splitlines():
        if "MySoftware" in line and "REG_SZ" in line:
            return line.split("REG_SZ", 1)[1].strip()
    return None


def select_saver(app, combo, name):
    for index in range(8):
        app.driver.send(combo, CB_SETCURSEL, index)
        if app.driver.text(combo) == name:
            return
    raise AssertionError(f"no saver {name!r} in the list")


def test(session, paths):
    dist = session.private_copy(paths.require(paths.dist))
    probe = os.path.join(dist, "res", "屏幕保护", "probe.scr")
    shutil.copy(paths.require(os.path.join(paths.fixtures, "command_line_probe.exe")), probe)
    app = Kestrune(session, paths, dist=dist)
    driver = app.driver

    def open_settings():
        driver.click(app.control("settings"))
        return app.window("设置")

    window, controls = open_settings()
    checks = [controls[SETTINGS[name]] for name in ("top_most", "auto_start", "saver_on", "action_on",
                                                     "close_to_tray")]
    # No settings file yet: it is created empty, every switch off, both minute fields 0.
    expect(os.path.exists(app.settings_path), "sysset.dat was not created")
    expect(not any(app.checked(c) for c in checks), "a switch is on without a settings file")
    expect(driver.text(controls[SETTINGS["saver_minutes"]]) == "0", "saver minutes without a file")
    expect(not topmost_classes(app), "windows on top without a file")
    select_saver(app, controls[SETTINGS["saver_name"]], "pyrelle")
    expect(driver.text(controls[SETTINGS["action_name"]]) == "待机", "the action list")

    for check in checks:
        app.switch_on(check)
    expect(all(app.checked(c) for c in checks), "a switch went off again")
    driver.set_text(controls[SETTINGS["saver_minutes"]], "")
    driver.type(controls[SETTINGS["saver_minutes"]], "5m")  # the letter is refused
    driver.set_text(controls[SETTINGS["action_minutes"]], "")
    driver.type(controls[SETTINGS["action_minutes"]], "4x5")
    wait_until(lambda: driver.text(controls[SETTINGS["action_minutes"]]) == "45", 10, "minutes 45")
    expect(driver.text(controls[SETTINGS["saver_minutes"]]) == "5", "saver minutes took a letter")
    driver.send(controls[SETTINGS["action_name"]], CB_SETCURSEL, SHUT_DOWN_INDEX)
    app.screenshot("settings", window)

    driver.click(controls[SETTINGS["save"]])
    wait_until(lambda: not driver.describe(window)["visible"], 10, "the settings window to close")
    expected = settings_file(1, 1, 1, (1, 5, "pyrelle"), (1, 45, "关机"))
    wait_until(lambda: app.read(app.settings_path) == expected, 10, "sysset.dat with the saved values")
    value = wait_until(lambda: autostart_value(session), 30, "the autostart value")
    expect(value.startswith('"') and value.lower().endswith('\\kestrune.exe"'), f"autostart value {value!r}")
    on_top = topmost_classes(app)
    expect(on_top == set(WINDOW_CLASSES), f"on top after saving: {sorted(on_top)}")

    window, controls = open_settings()
    expect(all(app.checked(c) for c in checks), "reopened settings lost a switch")
    expect(driver.text(controls[SETTINGS["saver_minutes"]]) == "5", "reopened saver minutes")
    expect(driver.text(controls[SETTINGS["action_minutes"]]) == "45", "reopened action minutes")
    expect(driver.send(controls[SETTINGS["action_name"]], CB_GETCURSEL) == SHUT_DOWN_INDEX, "reopened action")

    # "预览" asks the shell to open the chosen file with the parameters "1".
    select_saver(app, controls[SETTINGS["saver_name"]], "probe")
    driver.click(controls[SETTINGS["preview"]])
    record = probe + ".txt"
    wait_until(lambda: os.path.exists(record) and os.path.getsize(record) > 0, 60, "the probe to be started")
    with open(record, encoding="utf-8") as f:
        command_line = f.readline().strip()
    print(f"the shell started the saver as: {command_line}")
    expect(command_line.lower().endswith('probe.scr" 1') or command_line.lower().endswith("probe.scr 1"),
           f"the shell started {command_line!r}")
    driver.click(controls[SETTINGS["cancel"]])
    wait_until(lambda: not driver.describe(window)["visible"], 10, "the settings window to close")

    # Close to tray: the close box hides the window; the tray icon brings it back.
    before = driver.rect(app.hwnd)["window"]
    driver.close_window(app.hwnd)
    wait_until(lambda: not driver.describe(app.hwnd)["visible"], 10, "the window to hide")
    expect(app.program.running(), "the close box ended the program")
    bar = [w for w in driver.windows() if w["class"] == "Shell_TrayWnd" and w["visible"]][0]
    left, top, right, bottom = bar["rect"]
    driver.click(bar["hwnd"], right - left - 12, (bottom - top) // 2)
    wait_until(lambda: driver.describe(app.hwnd)["visible"], 10, "the tray icon to bring the window back")
    expect(driver.rect(app.hwnd)["window"] == before, "the window came back elsewhere")


if __name__ == "__main__":
    run_e2e(test, locale="zh_CN.UTF-8")
