#!/usr/bin/env python3
"""corvane.scr's configuration dialog (an empty command line, "/c" and its variants): dialog
2003 with the maker's texts and the feedback address, "&About Corvane..." at the end of its
system menu opening the about box, OK writing the Speed profile value (40 when it was missing,
the stored value otherwise), Escape writing nothing, and the feedback button coming back to the
dialog: with no mail system, with one whose MAPI32.DLL lacks MAPISendMail, and with a stand-in
mail system that records the message it is handed and answers success, cancel, logon failure or
failure."""
import os
import shutil
import subprocess

from harness import expect, run_e2e, wait_until
from harness import wine_prefix

CAPTION = "Corvane Configuration"
ABOUT_CAPTION = "About Corvane"
FEEDBACK_ID, ABOUT_ICON_ID = 1011, 1009
PROFILE_KEY = r"HKEY_CURRENT_USER\Software\Corvane\corvane\Config"


def reg(session, *args):
    return subprocess.run([wine_prefix.WINE, "reg", *args], env=session.environment(), capture_output=True,
                          text=True, errors="replace", timeout=60)


def stored_speed(session):
    """The Speed value as reg shows it ("REG_DWORD 0x28"), or None when there is none."""
    answer = reg(session, "query", PROFILE_KEY, "/v", "Speed")
    if answer.returncode != 0:
        return None
    for line in answer.stdout.splitlines():
        fields = line.split()
        if len(fields) == 3 and fields[0] == "Speed":
            return fields[1], int(fields[2], 16)
    return None


def open_dialog(session, driver, scr, *args, env=None):
    program = session.start(scr, *args, env=env)
    dialog = driver.find(CAPTION, timeout=30)
    expect(driver.describe(dialog["hwnd"])["class"] == "#32770", "dialog 2003 is not a dialog")
    # It shows once its initialisation has centred it; a click before then could miss.
    wait_until(lambda: driver.describe(dialog["hwnd"])["visible"], 20, "the dialog to show")
    controls = driver.children(dialog["hwnd"])
    return program, dialog, controls


def button(controls, control_id):
    return next(c for c in controls if c["id"] == control_id)


def check_texts(controls):
    texts = [c["text"] for c in controls]
    expect(button(controls, 1)["text"] == "OK", "OK button")
    expect(button(controls, FEEDBACK_ID)["text"] == "feedback@example.org",
           f"feedback button reads {button(controls, FEEDBACK_ID)['text']!r}")
    expect("or contact:" in texts, f"texts {texts}")
    info = next(t for t in texts if t.startswith("Corvane Screen Saver"))
    lines = info.split("\n")
    expect(lines[1:4:2] == ["", ""] and lines[2].startswith("Copyright") and
           lines[4] in ("For more information visit: example.org",  # the build's default
                        "For more information visit: www.example.org"),  # the earlier default, in older build folders
           f"information text {info!r}")


def about_box(session, driver, dialog):
    """Alt+Space opens the system menu with its first item highlighted; Up goes round to the
    last item. (Its mnemonic is no help: Wine adds "About Wine" with the same letter.)"""
    driver.key("alt+space", dialog["hwnd"])
    wait_until(lambda: any(w["class"] == "#32768" and w["visible"] for w in driver.windows()), 10,
               "the system menu")
    menu = next(w for w in driver.windows() if w["class"] == "#32768" and w["visible"])
    d, m = driver.rect(dialog["hwnd"])["window"], menu["rect"]
    session.screenshot("system-menu", crop=(min(d[0], m[0]), min(d[1], m[1]), max(d[2], m[2]), max(d[3], m[3])))
    driver.key("up")
    driver.key("enter")
    about = driver.find(ABOUT_CAPTION, timeout=20)
    controls = driver.children(about["hwnd"])
    texts = [c["text"] for c in controls]
    expect("Corvane Version 1.0" in texts and button(controls, 1)["text"] == "OK", f"about box texts {texts}")
    expect(button(controls, ABOUT_ICON_ID)["class"] == "Static", "about box icon")
    session.screenshot("about", crop=driver.rect(about["hwnd"])["window"])
    driver.click(button(controls, 1)["hwnd"])
    driver.wait_gone(ABOUT_CAPTION, timeout=20)


def mail_message(driver, dialog):
    def answer():
        for w in driver.windows():
            if w["pid"] == dialog["pid"] and w["visible"] and w["class"] == "#32770" and w["text"] == "corvane":
                return w
        return None

    return answer


def feedback(session, driver, dialog, controls, expected_message, screenshot=None):
    """Presses the address button; the given message (or none) answers. The caller's OK
    afterwards shows that the dialog is back."""
    driver.click(button(controls, FEEDBACK_ID)["hwnd"])
    if expected_message:
        answer = mail_message(driver, dialog)
        box = wait_until(answer, 30, f"the message {expected_message!r}")
        texts = [c["text"] for c in driver.children(box["hwnd"])]
        expect(expected_message in texts, f"mail message box texts {texts}")
        if screenshot:
            session.screenshot(screenshot, crop=driver.rect(box["hwnd"])["window"])
        driver.key("enter", box["hwnd"])
        wait_until(lambda: not answer(), 20, "the mail message to close")


# (MAPI32.DLL stand-in, its result, the message the user gets)
MAIL_CASES = [
    ("mapi_stub", 0, None),
    ("mapi_stub", 1, None),  # the user cancelled
    ("mapi_stub", 3, None),  # the logon failed; the mail program has said so
    ("mapi_stub", 2, "The message could not be sent."),
    ("mapi_stub_without_send", 0, "The mail system's library is not valid."),
]

EXPECTED_MAIL = [
    "session: 0", "parent window: yes", "flags: 9", "reserved: 0",
    "subject: Corvane feedback ",
    "note: Please enter any feed back comments here and press 'Send', Thank you.",
    "message type: (none)", "message flags: 0", "originator: (none)", "recipients: 1", "files: 0",
    "recipient class: 1", "recipient name: Example Software - Corvane - feedback",
    "recipient address: SMTP:feedback@example.org", "entry id size: 0",
]


def mail_systems(session, driver, paths, scr):
    """The feedback mail against stand-ins for a mail system's MAPI32.DLL beside the program."""
    for number, (variant, result, message) in enumerate(MAIL_CASES):
        folder = os.path.join(session.workdir, f"mail-{number}")
        os.makedirs(folder)
        shutil.copy(scr, folder)
        shutil.copy(paths.require(os.path.join(paths.fixtures, variant, "MAPI32.dll")), folder)
        log = os.path.join(folder, "mail.txt")
        env = {"WINEDLLOVERRIDES": wine_prefix.base_environment("")["WINEDLLOVERRIDES"] + ";mapi32=n",
               "MAPI_STUB_LOG": "Z:" + log.replace("/", "\\"), "MAPI_STUB_RESULT": str(result)}
        program, dialog, controls = open_dialog(session, driver, os.path.join(folder, "corvane.scr"), env=env)
        feedback(session, driver, dialog, controls, message,
                 screenshot="mail-not-sent" if result == 2 else None)
        if variant == "mapi_stub":
            def handed_over():
                try:
                    with open(log, encoding="latin-1") as f:
                        return f.read().splitlines() == EXPECTED_MAIL
                except OSError:
                    return False

            wait_until(handed_over, 20, f"the message in {log} as expected")
        driver.click(button(controls, 1)["hwnd"])
        expect(program.wait(timeout=20) == 0, f"exit code after the mail case {number}")


def test(session, paths):
    scr = paths.require(os.path.join(paths.dist, "res", "屏幕保护", "corvane.scr"))
    driver = session.driver()

    # No command line: the dialog; Escape closes it and writes nothing. Wine's own MAPI32.DLL
    # hands the message to the desktop's mail handler through a mailto: link, outside Wine;
    # here it is switched off, as on a machine without a mail system.
    no_mapi = {"WINEDLLOVERRIDES": wine_prefix.base_environment("")["WINEDLLOVERRIDES"] + ";mapi32="}
    program, dialog, controls = open_dialog(session, driver, scr, env=no_mapi)
    check_texts(controls)
    session.screenshot("configure", crop=driver.rect(dialog["hwnd"])["window"])
    about_box(session, driver, dialog)
    feedback(session, driver, dialog, controls, "The mail system could not be loaded.", screenshot="no-mail-system")
    expect(program.running(), "the feedback mail ended the program")
    driver.key("Escape", dialog["hwnd"])
    expect(program.wait(timeout=20) == 0, "exit code after Escape")
    expect(stored_speed(session) is None, "Escape wrote Speed")

    # "/c": OK writes the value read, 40 when there was none.
    program, dialog, controls = open_dialog(session, driver, scr, "/c")
    driver.click(button(controls, 1)["hwnd"])
    expect(program.wait(timeout=20) == 0, "exit code after OK")
    expect(stored_speed(session) == ("REG_DWORD", 40), f"Speed after OK: {stored_speed(session)}")

    # A stored value goes back unchanged; the other spellings of the letter open the dialog too.
    reg(session, "add", PROFILE_KEY, "/v", "Speed", "/t", "REG_DWORD", "/d", "77", "/f")
    for args in (["-C"], ["/c:1234"], ["config"]):
        program, dialog, controls = open_dialog(session, driver, scr, *args)
        driver.click(button(controls, 1)["hwnd"])
        expect(program.wait(timeout=20) == 0, f"exit code after OK ({' '.join(args)})")
        expect(stored_speed(session) == ("REG_DWORD", 77), f"Speed after OK ({' '.join(args)}): {stored_speed(session)}")

    mail_systems(session, driver, paths, scr)


if __name__ == "__main__":
    run_e2e(test)
