#!/usr/bin/env python3
"""kestrune in a high-contrast theme. Wine does not report a theme, and a program there reads
the system's colours when it starts, so the theme is set up as the system keeps it (the
colours under "Control Panel\\Colors" and the theme's flag under the accessibility settings)
before the program starts; the flag is then switched off while it runs and the change
announced. The normal look (a first run in the default colours) and the theme's both show text
at least 4.5 : 1 against what is behind it; in the theme, the windows draw in the system's
colours without pictures; switched off, the pictures come back pixel for pixel as the normal
look shows them. Keyboard cues are off, as Windows has them by default."""
import os
import subprocess

from harness import expect, run_e2e, wait_until, wine_prefix
from harness.wine.win32 import IDYES, SPI_SETHIGHCONTRAST, WM_SETTINGCHANGE
from kestrune_app import ADD, CONDITION, MAIN, WARNING, Kestrune, task_file, weekday_ahead

TASKS = [("按星期", weekday_ahead(1), weekday_ahead(2), "22:30:00", "关机")]  # not active today
# A black theme, as the system keeps its colours: name -> 0xRRGGBB.
THEME = {"Window": 0x000000, "WindowText": 0xFFFFFF, "Hilight": 0x1AEBFF, "HilightText": 0x000000,
         "ButtonFace": 0x000000, "ButtonShadow": 0x808080, "GrayText": 0x3FF23F, "ButtonText": 0xFFFFFF,
         "ButtonHilight": 0xFFFFFF, "ButtonLight": 0xFFFFFF, "ButtonDkShadow": 0xFFFFFF}
MINIMUM_CONTRAST = 4.5


def luminance(rgb):
    def channel(value):
        c = value / 255
        return c / 12.92 if c <= 0.03928 else ((c + 0.055) / 1.055) ** 2.4
    r, g, b = (channel(v) for v in rgb)
    return 0.2126 * r + 0.7152 * g + 0.0722 * b


def contrast(a, b):
    light, dark = sorted((luminance(a), luminance(b)), reverse=True)
    return (light + 0.05) / (dark + 0.05)


def text_contrast(session, rect):
    """The contrast of the text in `rect` against its background: the most common colour is
    the background, the text is the colour that stands out most from it."""
    _, _, rgb = session.pixels(tuple(rect))
    pixels = [tuple(rgb[i:i + 3]) for i in range(0, len(rgb), 3)]
    counts = {}
    for p in pixels:
        counts[p] = counts.get(p, 0) + 1
    background = max(counts, key=counts.get)
    return max(contrast(background, p) for p in counts)


def import_registry(session, lines):
    path = os.path.join(session.artifacts, "theme.reg")
    with open(path, "w", encoding="utf-16") as f:
        f.write("Windows Registry Editor Version 5.00\n\n" + "\n".join(lines) + "\n")
    windows_path = "Z:" + path.replace("/", "\\")
    subprocess.run([wine_prefix.WINE, "reg", "import", windows_path], env=session.environment(), capture_output=True,
                   timeout=60, check=True)


def set_theme(session, on):
    """The theme's flag, with the colours of a black theme when on; keyboard cues hidden."""
    lines = ["[HKEY_CURRENT_USER\\Control Panel\\Desktop]",
             '"UserPreferencesMask"=hex:10,00,02,80,12,00,00,00', "",
             "[HKEY_CURRENT_USER\\Control Panel\\Accessibility\\HighContrast]",
             f'"Flags"="{127 if on else 126}"']
    if on:
        lines += ["", "[HKEY_CURRENT_USER\\Control Panel\\Colors]"]
        lines += [f'"{name}"="{rgb >> 16} {(rgb >> 8) & 255} {rgb & 255}"' for name, rgb in THEME.items()]
    import_registry(session, lines)


def announce(app):
    """The settings change told to every top-level window of the program, shown or not, as
    the system's broadcast does (a posted one cannot carry it)."""
    pid = app.windows_pid()
    for window in app.driver.windows():
        if window["pid"] == pid:
            app.driver.send(window["hwnd"], WM_SETTINGCHANGE, SPI_SETHIGHCONTRAST)


def pixel(session, x, y):
    return tuple(session.pixels((x, y, x + 1, y + 1))[2][:3])


def start(session, paths, dist):
    app = Kestrune(session, paths, dist=dist)
    wait_until(lambda: app.rows()["count"] == 1, 20, "the task row")
    return app


def expect_contrast(session, driver, look, checks):
    for what, hwnd in checks:
        ratio = text_contrast(session, driver.rect(hwnd)["window"])
        print(f"{look}, {what}: {ratio:.1f} : 1")
        expect(ratio >= MINIMUM_CONTRAST, f"{what} in the {look}: {ratio:.2f} : 1")


def static_labels(driver, window):
    return {c["text"]: c["hwnd"] for c in driver.children(window) if c["class"] == "Static" and c["visible"]}


BUTTONS = ("settings", "add", "shut_down", "countdown")
TASK_LABEL = "计划任务：按日期范围（每天）或按星期范围（每周），到执行时间自动执行命令"


def test(session, paths):
    dist = session.private_copy(paths.require(paths.dist))
    with open(os.path.join(dist, "date", "task.tsk"), "wb") as f:
        f.write(task_file(TASKS))

    # The normal look.
    set_theme(session, False)
    app = start(session, paths, dist)
    driver = app.driver
    main = app.controls
    left, top, right, bottom = driver.rect(app.hwnd)["client"]
    corner = (right - 3, bottom - 3)  # the window's own background
    normal_background = pixel(session, *corner)
    normal_buttons = {name: session.pixels(tuple(driver.rect(main[MAIN[name]])["window"])) for name in BUTTONS}
    app.screenshot("normal-look")
    expect_contrast(session, driver, "normal look", (("the task list's label", static_labels(driver, app.hwnd)[TASK_LABEL]),
                                                     ("强制执行", main[MAIN["force_tasks"]])))
    # Ended as a user ends it (killing it could take Wine's own processes along).
    driver.close_window(app.hwnd)
    app.answer("警告", "退出后将不再自动关机！\r\n确定退出？", IDYES)
    app.program.wait(timeout=30)

    # The theme on when the program starts.
    set_theme(session, True)
    app = start(session, paths, dist)
    driver = app.driver
    main = app.controls
    wait_until(lambda: pixel(session, *corner) == (0, 0, 0), 20, "the window in the theme's colours")
    app.screenshot("high-contrast-main")
    checks = [("the task list's label", static_labels(driver, app.hwnd)[TASK_LABEL]),
              ("强制执行", main[MAIN["force_tasks"]]), ("新增", main[MAIN["add"]]), ("启动", main[MAIN["countdown"]]),
              ("关机", main[MAIN["shut_down"]]), ("设置", main[MAIN["settings"]])]
    expect_contrast(session, driver, "high contrast", checks)
    # No picture is left: a button is the theme's face with its caption.
    x0, y0, x1, y1 = driver.rect(main[MAIN["add"]])["window"]
    face = pixel(session, x0 + 6, (y0 + y1) // 2)
    expect(face == (0, 0, 0), f"新增 shows {face} beside its caption, not the theme's face")

    driver.press(main[MAIN["add"]])
    dialog, add = app.window("新增任务")
    wait_until(lambda: pixel(session, driver.rect(dialog)["client"][2] - 3, driver.rect(dialog)["client"][3] - 3)
               == (0, 0, 0), 20, "the add dialog in the theme's colours")
    app.screenshot("high-contrast-add-dialog", dialog)
    expect_contrast(session, driver, "high contrast", (("执行时间", static_labels(driver, dialog)["执行时间"]),
                                                       ("增加", add[ADD["add"]]),
                                                       ("按星期执行", add[ADD["by_weekday"]])))
    driver.press(add[ADD["close"]])
    wait_until(lambda: not driver.describe(dialog)["visible"], 10, "the add dialog to close")

    driver.press(main[MAIN["condition"]])
    window, condition = app.window("条件执行")
    # The press gave the main window the foreground; under Wine (no window manager) its
    # activation may reach the X server after the new window showed, and leave the main window
    # over it. The window is brought in front until it stays there, above the main window.
    def in_front():
        order = [w["hwnd"] for w in driver.windows()]
        return driver.foreground() == window and order.index(window) < order.index(app.hwnd)

    polls_in_front = [0]

    def settled_in_front():
        if in_front():
            polls_in_front[0] += 1
        else:
            polls_in_front[0] = 0
            driver.focus(window)
        return polls_in_front[0] >= 3  # a second and more
    wait_until(settled_in_front, 20, "the condition window in front of the main window", interval=0.5)
    wait_until(lambda: pixel(session, driver.rect(window)["client"][2] - 3, driver.rect(window)["client"][3] - 3)
               == (0, 0, 0), 20, "the condition window in the theme's colours")
    app.screenshot("high-contrast-condition", window)
    note = next(hwnd for text, hwnd in static_labels(driver, window).items() if text.startswith("条件执行只在"))
    expect_contrast(session, driver, "high contrast", (("the note that runs are not kept", note),
                                                       ("the status", condition[CONDITION["status"]]),
                                                       ("CPU 占用低于", condition[CONDITION["cpu_on"]]),
                                                       ("启动", condition[CONDITION["start"]]),
                                                       ("刷新", condition[CONDITION["refresh"]])))
    driver.press(condition[CONDITION["close"]])
    wait_until(lambda: not driver.describe(window)["visible"], 10, "the condition window to close")

    warning, controls = app.raise_warning()
    wait_until(lambda: pixel(session, driver.rect(warning)["client"][2] - 3, driver.rect(warning)["client"][3] - 3)
               == (0, 0, 0), 20, "the warning in the theme's colours")
    app.screenshot("high-contrast-warning", warning)
    note = next(hwnd for text, hwnd in static_labels(driver, warning).items() if text.startswith("“我知道了”"))
    expect_contrast(session, driver, "high contrast", (("the warning's note", note),
                                                       ("关机", controls[WARNING["action"]]),
                                                       ("我知道了", controls[WARNING["dismiss"]]),
                                                       ("推迟", controls[WARNING["postpone"]]),
                                                       ("取消本次", controls[WARNING["cancel"]])))
    # The list of minutes is the system's own control: its field only (the dropped list is not open).
    expect_contrast(session, driver, "high contrast", (("the minutes", controls[WARNING["minutes"]]),))
    app.stop_quick_mode()
    driver.press(controls[WARNING["dismiss"]])
    wait_until(lambda: not driver.describe(warning)["visible"], 10, "the warning to go")

    # Switched off while the program runs: its own colours and pictures again at once.
    set_theme(session, False)
    announce(app)
    wait_until(lambda: pixel(session, *corner) == normal_background, 20, "the window in its own colours again")
    for name in BUTTONS:
        wait_until(lambda: session.pixels(tuple(driver.rect(main[MAIN[name]])["window"])) == normal_buttons[name], 10,
                   f"{name} as in the normal look")
    app.screenshot("high-contrast-switched-off")


if __name__ == "__main__":
    run_e2e(test)
