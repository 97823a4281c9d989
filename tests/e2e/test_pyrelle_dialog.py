#!/usr/bin/env python3
"""pyrelle.scr's configuration dialog ("/c" and an empty command line): dialog 2003 shows the
version, "説明" opens the read-me dialog 2004, Escape does not end 2003 but ends 2004, and OK
ends the program with 42. The command lines that open no window end with -1."""
import os

from harness import expect, run_e2e, wait_until

VERSION_ID, EXPLAIN_ID, README_ID = 1023, 1024, 1023
MAIL_ID, WEB_ID = 1021, 1022
EXIT_OK = 42
EXIT_NO_WINDOW = 255  # -1 as the low 8 bits of a Unix exit status


def configure_dialog(session, driver, scr, *args):
    program = session.start(scr, *args)
    dialog = driver.find("Screen Saver", timeout=30)
    expect(driver.describe(dialog["hwnd"])["class"] == "#32770", "dialog 2003 is not a dialog")
    return program, dialog, {c["id"]: c for c in driver.children(dialog["hwnd"])}


def test(session, paths):
    scr = paths.require(os.path.join(paths.dist, "res", "屏幕保护", "pyrelle.scr"))
    driver = session.driver()

    program, dialog, controls = configure_dialog(session, driver, scr, "/c")
    expect(controls[VERSION_ID]["text"] == "Version 1.4 (2001/07/28)",
           f"version field reads {controls[VERSION_ID]['text']!r}")
    expect(controls[1]["text"] == "OK" and controls[EXPLAIN_ID]["text"] == "説明", "button captions")
    session.screenshot("configure", crop=driver.rect(dialog["hwnd"])["window"])

    # The keyboard: the focus starts on OK, and Tab follows the page from the version line.
    def focus():
        return driver.focus_info(dialog["hwnd"])["focus"]
    wait_until(lambda: focus() == controls[1]["hwnd"], 10, "the focus on OK")
    for control_id in (VERSION_ID, WEB_ID, MAIL_ID, EXPLAIN_ID, 1):
        driver.key("Tab", 0)
        wait_until(lambda: focus() == controls[control_id]["hwnd"], 10, f"Tab to control {control_id}")

    # Escape is not for this dialog. The click that follows is queued behind it, so the
    # read-me opening proves the dialog took the Escape and stayed.
    driver.key("Escape", dialog["hwnd"])
    driver.click(controls[EXPLAIN_ID]["hwnd"])
    readme = driver.find("説明", timeout=20)
    text = driver.text(driver.child(readme["hwnd"], control_id=README_ID)["hwnd"])
    expect(text.startswith("Pyrelle 2 花火スクリーンセーバー"), f"read-me begins {text[:40]!r}")
    expect(len(text.split("\r\n")) == 40, f"read-me has {len(text.split(chr(13) + chr(10)))} lines")
    session.screenshot("readme", crop=driver.rect(readme["hwnd"])["window"])

    driver.key("Escape", readme["hwnd"])
    driver.wait_gone("説明", timeout=20)
    expect(program.running(), "Escape in the read-me ended the program")

    driver.click(controls[1]["hwnd"])
    code = program.wait(timeout=20)
    expect(code == EXIT_OK, f"OK ended the program with {code}")

    # No command line at all: the same dialog, without an owner.
    program, dialog, controls = configure_dialog(session, driver, scr)
    driver.click(controls[1]["hwnd"])
    code = program.wait(timeout=20)
    expect(code == EXIT_OK, f"OK ended the program with {code} (empty command line)")

    for args in (["/a"], ["/x"], ["/p", "12345678"]):
        code = session.run(scr, *args, timeout=30)
        expect(code == EXIT_NO_WINDOW, f"{' '.join(args)} ended with {code}")


if __name__ == "__main__":
    run_e2e(test)
