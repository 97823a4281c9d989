#!/usr/bin/env python3
"""rain.scr's settings dialog ("/c", "c:" with an owner and an empty command line): dialog 2003
shows the eight settings loaded from the registry; "Abbrechen", Esc and the close box end it
with 1 and leave the registry as it was, whatever was typed; OK ends it with 1 and stores what
the fields read (a sign or text reads 0, out-of-range values take their fallbacks) as 10-byte
texts, and the next opening shows the stored snowflakes limited to 500."""
import os

from harness import expect, run_e2e, wait_until
from harness.wine.win32 import REG_SZ
from rain_desktop import KEY, reg_add

CAPTION = "Weihnachts- Bildschirmschoner"
NAMES = ["Sterne", "Tannen", "Kerzen", "Tannentreffer", "Fenstertreffer", "Silber", "Flocken", "Wind", "Logo"]
FIELD_OF = {"Sterne": 1000, "Tannen": 1001, "Kerzen": 1002, "Tannentreffer": 1005, "Fenstertreffer": 1004,
            "Silber": 1006, "Flocken": 1007, "Wind": 1008}
LABELS = [
    "Maximale Anzahl fallender Schneeflocken:",
    "Maximale Anzahl fallender Sterne:",
    "Maximale Anzahl gleichzeitig Wachsender Tannenzweige:",
    "Maximale Anzahl gleichzeitig brennender Kerzen:",
    "Warscheinlichkeit, das ein Stern auf einem Fenster liegen bleibt (in Prozent):",
    "Warscheinlichkeit, das ein Stern auf einem Zweig liegen bleibt (in Prozent):",
    "Anteil silberner Sterne:",
    "Maximale Windstärke (nur Schneeflocken)",
]


def stored(driver):
    """{name: (type, bytes)} of every value under the key."""
    return {name: driver.reg_value(KEY, name) for name in NAMES}


def open_dialog(session, driver, scr, *args):
    program = session.start(scr, *args)
    dialog = driver.find(CAPTION, timeout=30)
    expect(driver.describe(dialog["hwnd"])["class"] == "#32770", "dialog 2003 is not a dialog")
    wait_until(lambda: driver.describe(dialog["hwnd"])["visible"], 20, "the dialog to show")
    controls = driver.children(dialog["hwnd"])
    return program, dialog, controls


def fields(controls):
    return {c["id"]: c for c in controls if c["class"] == "Edit"}


def field_texts(driver, controls):
    return {name: driver.text(fields(controls)[control_id]["hwnd"]) for name, control_id in FIELD_OF.items()}


def button(controls, control_id):
    return next(c for c in controls if c["id"] == control_id and c["class"] == "Button")


def type_into(driver, controls, texts):
    for name, text in texts.items():
        field = fields(controls)[FIELD_OF[name]]["hwnd"]
        driver.set_text(field, text)
        expect(driver.text(field) == text, f"{name} field reads {driver.text(field)!r} after typing {text!r}")


def ends_with_one(program, how):
    code = program.wait(timeout=20)
    expect(code == 1, f"{how} ended the program with {code}")


def test(session, paths):
    scr = paths.require(os.path.join(paths.dist, "res", "屏幕保护", "rain.scr"))
    driver = session.driver()

    # Settings as `reg add` stores them: the text and its zero. "Flocken" 7000 is above the
    # load range, so it shows as 500.
    start = {"Sterne": "2500", "Tannen": "7", "Kerzen": "3", "Tannentreffer": "55", "Fenstertreffer": "66",
             "Silber": "77", "Flocken": "7000", "Wind": "20", "Logo": "0"}
    for name, text in start.items():
        reg_add(session, name, text)
    before = stored(driver)
    expect(all(before[n] == (REG_SZ, t.encode() + b"\0") for n, t in start.items()), f"the key holds {before}")

    program, dialog, controls = open_dialog(session, driver, scr, "/c")
    labels = [c["text"] for c in controls if c["class"] == "Static"]
    expect(labels[:8] == LABELS, f"labels {labels}")
    expect(button(controls, 1)["text"] == "OK" and button(controls, 2)["text"] == "Abbrechen", "button captions")
    shown = field_texts(driver, controls)
    expect(shown == {**{n: t for n, t in start.items() if n != "Logo"}, "Flocken": "500"}, f"fields show {shown}")
    session.screenshot("dialog", crop=driver.rect(dialog["hwnd"])["window"])

    # "Abbrechen" after typing: nothing is stored.
    type_into(driver, controls, {name: "42" for name in FIELD_OF})
    driver.click(button(controls, 2)["hwnd"])
    ends_with_one(program, "Abbrechen")
    expect(stored(driver) == before, "Abbrechen changed the registry")

    # Esc, with an owner window given the "c:" way: of two windows, the one named owns the modal
    # dialog (it is disabled while the dialog is open), not the one in the foreground.
    desk = session.start(paths.require(os.path.join(paths.fixtures, "desktop_windows.exe")),
                         "40,40,400,300", "440,40,800,300")
    named, front = (driver.find(f"Desktop Window {n}", timeout=30)["hwnd"] for n in (1, 2))
    # Under Wine the foreground can go back to the first window for a moment after the second
    # shows, and with slow (emulated) programs it may stay there; a click on the second brings
    # it forward as a user would. Only once it stays on the second would a dialog owned by
    # the foreground be told apart.
    in_front = []

    def stays_in_front():
        in_front.append(driver.foreground() == front)
        if not in_front[-1]:
            driver.click(front)
        return in_front[-5:] == [True] * 5

    wait_until(stays_in_front, 60, "the second window to stay in front")
    program, dialog, controls = open_dialog(session, driver, scr, f"/c:{named}")
    expect(not driver.describe(named)["enabled"] and driver.describe(front)["enabled"],
           "the dialog is not owned by the window given after c:")
    type_into(driver, controls, {"Sterne": "9", "Flocken": "9"})
    driver.key("Escape", fields(controls)[FIELD_OF["Sterne"]]["hwnd"])
    ends_with_one(program, "Esc")
    expect(stored(driver) == before, "Esc changed the registry")
    wait_until(lambda: driver.describe(named)["enabled"], 20, "the owner to be enabled again")
    driver.close_window(named)
    expect(desk.wait(timeout=20) == 0, "the desktop windows did not close")

    # OK, from the dialog opened without a command line.
    program, dialog, controls = open_dialog(session, driver, scr)
    typed = {"Sterne": "-5", "Tannen": " 12", "Kerzen": "drei", "Tannentreffer": "150", "Fenstertreffer": "150",
             "Silber": "150", "Flocken": "7000", "Wind": "300"}
    type_into(driver, controls, typed)
    session.screenshot("typed", crop=driver.rect(dialog["hwnd"])["window"])
    driver.click(button(controls, 1)["hwnd"])
    ends_with_one(program, "OK")
    after = stored(driver)
    want = {"Sterne": "0", "Tannen": "12", "Kerzen": "0", "Tannentreffer": "10", "Fenstertreffer": "30",
            "Silber": "10", "Flocken": "7000", "Wind": "300", "Logo": "0"}
    for name, text in want.items():
        ten_bytes = text.encode().ljust(10, b"\0")
        expect(after[name] == (REG_SZ, ten_bytes), f"{name} stored as {after[name]}, expected {ten_bytes}")

    # The stored 7000 snowflakes come back as 500; the close box stores nothing.
    program, dialog, controls = open_dialog(session, driver, scr, "/c")
    shown = field_texts(driver, controls)
    expect(shown == {**{n: t for n, t in want.items() if n != "Logo"}, "Flocken": "500"}, f"fields show {shown}")
    type_into(driver, controls, {"Wind": "1"})
    driver.close_window(dialog["hwnd"])
    ends_with_one(program, "the close box")
    expect(stored(driver) == after, "closing the dialog changed the registry")


if __name__ == "__main__":
    run_e2e(test)
