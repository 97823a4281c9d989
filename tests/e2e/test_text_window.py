#!/usr/bin/env python3
"""The harness itself, on a small window with Chinese, Japanese and German text:
find it by caption, read its controls, type and click as a user, and see the
program's own exit code when its close button ends it."""
import os

from harness import DriverError, E2EError, expect, run_e2e, wait_until

CAPTION = "定时关机 · ＭＳ Ｐゴシック · Schneeflocken"
LABELS = {
    101: "定时关机：每天 22:30 关机",
    102: "ＭＳ Ｐゴシック：花火のスクリーンセーバー",
    103: "Schneeflocken, Kerzen und Tannenzweige",
}
INPUT_ID, ECHO_ID, OK_ID, CLOSE_ID = 104, 105, 106, 107
EXIT_BY_CLOSE_BUTTON = 3


def test(session, paths):
    program = session.start(paths.require(os.path.join(paths.fixtures, "text_window.exe")))
    driver = session.driver()

    window = driver.find(CAPTION, timeout=30)
    hwnd = window["hwnd"]
    expect(window["visible"], "the window is not visible")
    expect(driver.text(hwnd) == CAPTION, f"caption reads {driver.text(hwnd)!r}")

    children = {c["id"]: c for c in driver.children(hwnd)}
    for control_id, text in LABELS.items():
        expect(children[control_id]["text"] == text,
               f"label {control_id} reads {children[control_id]['text']!r}")
    expect(children[OK_ID]["text"] == "确定" and children[CLOSE_ID]["text"] == "关闭",
           "button captions")

    rect = driver.rect(hwnd)["window"]
    session.screenshot("text-window", crop=rect)
    session.screenshot("desktop")

    # Typing goes through the keyboard input of the edit box; the click is a real mouse click.
    typed = "Kerzen 蜡烛 ろうそく"
    driver.type(children[INPUT_ID]["hwnd"], typed)
    wait_until(lambda: driver.text(children[INPUT_ID]["hwnd"]) == typed, 10, "the typed text")
    driver.click(children[OK_ID]["hwnd"])
    wait_until(lambda: driver.text(children[ECHO_ID]["hwnd"]) == typed, 10, "the echoed text")

    driver.set_text(children[INPUT_ID]["hwnd"], "Tannenzweige!")
    driver.key("End", children[INPUT_ID]["hwnd"])
    driver.key("Backspace", children[INPUT_ID]["hwnd"])
    wait_until(lambda: driver.text(children[INPUT_ID]["hwnd"]) == "Tannenzweige", 10,
               "the edit after End and Backspace")
    driver.press(children[OK_ID]["hwnd"])
    wait_until(lambda: driver.text(children[ECHO_ID]["hwnd"]) == "Tannenzweige", 10,
               "the echo after a button press")
    session.screenshot("after-input", crop=rect)

    try:
        code = driver.wait_process(window["pid"], timeout=0.2)
        raise E2EError(f"wait-process says a running program ended (exit code {code})")
    except DriverError:
        pass  # still running, as it should be

    driver.click(children[CLOSE_ID]["hwnd"])
    code = program.wait(timeout=20)
    expect(code == EXIT_BY_CLOSE_BUTTON, f"exit code {code}, expected {EXIT_BY_CLOSE_BUTTON}")
    driver.wait_gone(CAPTION, timeout=10)


if __name__ == "__main__":
    run_e2e(test)
