#!/usr/bin/env python3
"""Autostart for a standard user. The machine's Run key is made readable but not writable (as
HKEY_LOCAL_MACHINE is for a user without administrator rights): ticking "开机自动运行" then
writes the same value under the user's own Run key, and unticking removes it there. With
the user's key refused as well, saving says so in a message box and the box shows unticked,
in the window and in the settings file."""
import subprocess

from harness import expect, run_e2e, wait_until
from harness import wine_prefix
from kestrune_app import IDOK, SETTINGS, Kestrune

RUN = r"Software\Microsoft\Windows\CurrentVersion\Run"
NOT_WRITTEN = "无法设置开机自动运行：没有写入注册表的权限！"


def run_value(session, root):
    result = subprocess.run([wine_prefix.WINE, "reg", "query", root + "\\" + RUN, "/v", "MySoftware"],
                            env=session.environment(), capture_output=True, timeout=60)
    for line in result.stdout.decode("utf-8", "replace").splitlines():
        if "MySoftware" in line and "REG_SZ" in line:
            return line.split("REG_SZ", 1)[1].strip()
    return None


def test(session, paths):
    app = Kestrune(session, paths)
    driver = app.driver
    driver.refuse_registry_writes("HKLM\\" + RUN)

    def save_autostart(on):
        driver.click(app.control("settings"))
        window, controls = app.window("设置")
        box = controls[SETTINGS["auto_start"]]
        if app.checked(box) != on:
            driver.click(box)
            wait_until(lambda: app.checked(box) == on, 10, "the autostart box to change")
        driver.click(controls[SETTINGS["save"]])
        return window, box

    window, _ = save_autostart(True)
    wait_until(lambda: not driver.describe(window)["visible"], 10, "the settings window to close")
    value = wait_until(lambda: run_value(session, "HKCU"), 30, "the user's autostart value")
    expect(value.startswith('"') and value.lower().endswith('\\kestrune.exe"'), f"the user's value {value!r}")
    expect(run_value(session, "HKLM") is None, "a value under HKEY_LOCAL_MACHINE")
    expect(app.read(app.settings_path)[2:4] == b"\x01\x00", "the file does not keep autostart on")

    window, _ = save_autostart(False)
    wait_until(lambda: not driver.describe(window)["visible"], 10, "the settings window to close")
    wait_until(lambda: run_value(session, "HKCU") is None, 30, "the user's value to go")

    driver.refuse_registry_writes("HKCU\\" + RUN)
    window, box = save_autostart(True)
    message, text, buttons = app.message_box("错误")
    expect(text == NOT_WRITTEN, f"the message says {text!r}")
    app.screenshot("autostart-refused", message)
    expect(not app.checked(box), "the box stays ticked while the message is shown")
    driver.click(buttons[IDOK])
    wait_until(lambda: not driver.describe(window)["visible"], 10, "the settings window to close")
    expect(app.read(app.settings_path)[2:4] == b"\x00\x00", "the file claims an autostart that is not there")
    expect(run_value(session, "HKCU") is None and run_value(session, "HKLM") is None, "an autostart value")

    driver.click(app.control("settings"))
    window, controls = app.window("设置")
    expect(not app.checked(controls[SETTINGS["auto_start"]]), "the reopened box is ticked")
    app.screenshot("settings-after-refusal", window)


if __name__ == "__main__":
    run_e2e(test, locale="zh_CN.UTF-8")
