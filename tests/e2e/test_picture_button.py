#!/usr/bin/env python3
"""Picture buttons with the generated pictures, found by their Chinese file names in the
program's res\\button folder: a press shows the pressed picture, a move over a button (held or
not) its hover picture, a move over the window's background the normal pictures, and nothing
else changes them (neither a release nor leaving a button). A click reaches the window once, a
release away from the button is no click, and a button whose pictures are missing or damaged is
drawn as a plain button with its text."""
import os
import shutil

from harness import expect, run_e2e, wait_until
from harness.wine.win32 import MK_LBUTTON, MK_RBUTTON, WM_LBUTTONDOWN, WM_LBUTTONUP, WM_MOUSEMOVE, WM_RBUTTONDOWN

CAPTION = "图片按钮"
SHUTDOWN, WARNING, START, MISSING, DAMAGED, PREVIEW = 201, 202, 203, 204, 205, 206
COUNTER_OFFSET = 100
PICTURE_REPORT = 400
STEMS = ("注销", "待机", "重启", "关机", "1", "托盘", "设置", "退出", "新增", "删除", "全删",
         "我知道了", "增加", "关闭", "选择", "预览", "保存", "取消")


def brightness(rgb):
    return sum(rgb)


def lparam(x, y):
    return ((y & 0xFFFF) << 16) | (x & 0xFFFF)


class Screen:
    """Reads the pixels of the fixture's buttons."""

    def __init__(self, session, driver, window):
        self.session = session
        self.driver = driver
        self.buttons = {c["id"]: c for c in driver.children(window)}
        self.rects = {i: driver.rect(self.buttons[i]["hwnd"])["window"] for i in
                      (SHUTDOWN, WARNING, START, MISSING, DAMAGED, PREVIEW)}

    def area(self, button):
        """(width, height, pixel(x, y)) of the button as the screen shows it now."""
        width, height, data = self.session.pixels(crop=self.rects[button])

        def pixel(x, y):
            offset = (y * width + x) * 3
            return tuple(data[offset:offset + 3])
        return width, height, pixel

    def face(self, button, x=6):
        """The colour beside the text, half-way down."""
        _, height, pixel = self.area(button)
        return pixel(x, height // 2)

    def count_pixels(self, button, test):
        width, height, pixel = self.area(button)
        return sum(1 for y in range(height) for x in range(width) if test(pixel(x, y)))

    def centre(self, button):
        left, top, right, bottom = self.rects[button]
        return (left + right) // 2, (top + bottom) // 2

    def clicks(self, button):
        hwnd = self.driver.child(self.buttons[button]["parent"], control_id=button + COUNTER_OFFSET)["hwnd"]
        return int(self.driver.text(hwnd))


def point_to(driver, point, condition, what, timeout=10):
    """Puts the mouse at `point` until `condition()` gives a true value, which it returns.
    Under Wine a late echo of an earlier pointer move can reach the window after the move
    itself and put the pictures back; a user's hand never stays that still, so the pointer
    is moved again, a pixel to and fro, while the condition does not hold yet."""
    x, y = point
    nudges = [0]

    def reached():
        value = condition()
        if not value:
            nudges[0] += 1
            driver.place_cursor(x + nudges[0] % 2, y)
        return value
    driver.place_cursor(x, y)
    return wait_until(reached, timeout, what, interval=0.2)


def stays(condition, what, readings=8):
    """Fails as soon as `condition()` is false; passes once it has held for `readings` polls
    (about a second), long enough for any late notice of the pointer to have been handled."""
    seen = [0]

    def steady():
        expect(condition(), what)
        seen[0] += 1
        return seen[0] >= readings
    wait_until(steady, 10 + readings, what, interval=0.15)


def is_red(rgb):
    r, g, b = rgb
    return r > 120 and r > g + 60 and r > b + 60


def is_gold(rgb):
    r, g, b = rgb
    return r > 200 and g > 150 and b < 150


def is_grey(rgb):
    r, g, b = rgb
    return max(r, g, b) - min(r, g, b) < 16 and r > 150


def is_dark(rgb):
    return brightness(rgb) < 250


def test(session, paths):
    # The program's folder as shipped: the fixture beside res\button with the generated
    # pictures, plus three damaged files for one more button.
    folder = session.private_copy(paths.require(paths.dist))
    exe = os.path.join(folder, "picture_buttons.exe")
    shutil.copy(paths.require(os.path.join(paths.fixtures, "picture_button", "picture_buttons.exe")), exe)
    button_folder = os.path.join(folder, "res", "button")
    expect(os.path.isfile(os.path.join(button_folder, "关机n.jpg")), "the pictures are in res/button")
    for state in "nmd":
        with open(os.path.join(button_folder, f"损坏{state}.jpg"), "wb") as f:
            f.write(b"\xff\xd8\xff\xe0 not a picture after all")

    session.start(exe)
    driver = session.driver()
    window = driver.find(CAPTION, timeout=30)["hwnd"]
    screen = Screen(session, driver, window)
    window_rect = driver.rect(window)["window"]

    # Every stem's three pictures are shipped and read by the system's loader, by their
    # Chinese names, all three at one size; the damaged files are refused.
    report = dict(line.rsplit(" ", 1) for line in
                  driver.text(driver.child(window, control_id=PICTURE_REPORT)["hwnd"]).splitlines()
                  if line)
    for stem in STEMS:
        sizes = {report.get(f"{stem}{state}.jpg") for state in "nmd"}
        expect(len(sizes) == 1 and None not in sizes and "unreadable" not in sizes,
               f"pictures of {stem}: {sizes}")
    expect(report.get("关机n.jpg") == "80x32", f"关机n.jpg is {report.get('关机n.jpg')}")
    expect(all(report.get(f"损坏{state}.jpg") == "unreadable" for state in "nmd"),
           "a damaged picture was read")

    background = (window_rect[0] + 200, window_rect[1] + 60)
    driver.place_cursor(*background)
    session.screenshot("normal", crop=window_rect)

    # Normal pictures: the red faces of the shutdown button, at its size and stretched.
    normal = wait_until(lambda: (lambda c: c if is_red(c) else None)(screen.face(SHUTDOWN)), 10,
                        "the normal picture of 关机")
    expect(is_red(screen.face(WARNING, x=12)), "the stretched picture of 我知道了")
    expect(screen.count_pixels(START, lambda c: min(c) > 235) > 20,
           "the label 启动 on the start button")

    # Hover: a lighter face with a gold rim.
    hover = point_to(driver, screen.centre(SHUTDOWN),
                     lambda: (lambda c: c if brightness(c) > brightness(normal) + 30 else None)(
                         screen.face(SHUTDOWN)), "the hover picture of 关机")
    expect(is_gold(screen.face(SHUTDOWN, x=1)), f"no gold rim in hover: {screen.face(SHUTDOWN, x=1)}")
    session.screenshot("hover-shutdown", crop=window_rect)

    # A click: pressed picture, one BN_CLICKED, and the pressed picture stays after the release
    # until the mouse moves again.
    driver.click(screen.buttons[SHUTDOWN]["hwnd"])
    wait_until(lambda: screen.clicks(SHUTDOWN) == 1, 10, "one click of 关机")
    pressed = wait_until(lambda: (lambda c: c if brightness(c) < brightness(normal) - 30 else None)(
        screen.face(SHUTDOWN)), 10, "the pressed picture of 关机")
    expect(not is_gold(screen.face(SHUTDOWN, x=1)), "a gold rim on the pressed picture")
    session.screenshot("pressed-shutdown", crop=window_rect)
    x, y = screen.centre(SHUTDOWN)
    point_to(driver, (x + 12, y + 3),
             lambda: brightness(screen.face(SHUTDOWN)) > brightness(normal) + 30,
             "the hover picture after moving on the button")
    point_to(driver, background,
             lambda: abs(brightness(screen.face(SHUTDOWN)) - brightness(normal)) < 12,
             "the normal picture after moving over the background")
    print(f"关机 face: normal {normal}, hover {hover}, pressed {pressed}")

    # A button placed without a size takes its pictures' size (预览: 60 x 24). Disabled, it
    # shows its picture faded and takes no click; the start button enables it.
    left, top, right, bottom = screen.rects[PREVIEW]
    expect((right - left, bottom - top) == (60, 24), f"预览 sized {right - left} x {bottom - top}")
    faded = screen.face(PREVIEW)
    expect(min(faded) > 140 and faded[2] > faded[0] + 15, f"disabled 预览 face {faded}")
    driver.click(screen.buttons[PREVIEW]["hwnd"])

    # Another button pressed: its own count only, with its pressed picture.
    driver.click(screen.buttons[START]["hwnd"])
    wait_until(lambda: screen.clicks(START) == 1, 10, "one click of the start button")
    expect(screen.clicks(SHUTDOWN) == 1, "关机 counted a click that was not its own")
    expect(screen.clicks(PREVIEW) == 0, "the disabled 预览 took a click")
    wait_until(lambda: (lambda c: c[2] > c[0] + 80 and min(c) < 120)(screen.face(PREVIEW)), 10,
               "the enabled 预览's own picture")
    session.screenshot("start-clicked", crop=window_rect)
    driver.click(screen.buttons[PREVIEW]["hwnd"])
    wait_until(lambda: screen.clicks(PREVIEW) == 1, 10, "one click of the enabled 预览")

    # The stretched button: hover over it, then straight out of the window (no background
    # move in between): leaving the button keeps its hover picture; only a move over the
    # window's background puts back the normal one.
    warning_normal = screen.face(WARNING, x=12)

    def warning_hover():
        return brightness(screen.face(WARNING, x=12)) > brightness(warning_normal) + 30

    def warning_normal_shown():
        return abs(brightness(screen.face(WARNING, x=12)) - brightness(warning_normal)) < 12

    point_to(driver, screen.centre(WARNING), warning_hover, "the hover picture of the stretched button")
    outside = (window_rect[2] + 60, window_rect[1] + 110)  # the desktop right of the window
    driver.place_cursor(*outside)
    stays(warning_hover, "the hover picture after leaving the stretched button")
    session.screenshot("left-warning", crop=window_rect)
    point_to(driver, background, warning_normal_shown,
             "the normal picture after moving over the background")

    # Missing and damaged pictures: a plain grey face with the button's text.
    point_to(driver, background, lambda: all(is_grey(screen.face(b)) for b in (MISSING, DAMAGED)),
             "the plain faces")
    for button in (MISSING, DAMAGED):
        expect(screen.count_pixels(button, is_dark) > 15, f"no text on the plain face of {button}")
    plain_normal = screen.face(MISSING, x=3)
    point_to(driver, screen.centre(MISSING), lambda: screen.face(MISSING, x=3) != plain_normal,
             "the hover rim of the plain face")
    session.screenshot("hover-missing", crop=window_rect)
    corner_normal = screen.area(DAMAGED)[2](1, 1)
    driver.click(screen.buttons[MISSING]["hwnd"])
    wait_until(lambda: screen.clicks(MISSING) == 1, 10, "one click of the plain button")
    driver.right_click(screen.buttons[DAMAGED]["hwnd"])
    wait_until(lambda: brightness(screen.area(DAMAGED)[2](1, 1)) < brightness(corner_normal) - 60,
               10, "the sunken plain face after a right press")
    expect(screen.clicks(DAMAGED) == 0, "a right click counted as a click")
    session.screenshot("plain-faces-pressed", crop=window_rect)

    # A held button, driven by posted mouse messages while the real pointer waits on the
    # window's caption, where the move the system repeats when a capture ends does not reach
    # the background. (Parked on the desktop, a late echo of the last background position can
    # leave Wine believing the pointer is still there, and that repeated move then resets
    # the buttons.) Messages posted to the window's buttons are handled in order, so a later
    # one's visible effect shows that the earlier ones have been handled.
    def shutdown_normal():
        return abs(brightness(screen.face(SHUTDOWN)) - brightness(normal)) < 12

    def shutdown_hover():
        return brightness(screen.face(SHUTDOWN)) > brightness(normal) + 30

    def shutdown_pressed():
        return brightness(screen.face(SHUTDOWN)) < brightness(normal) - 30

    # The pointer goes to the caption first, and a posted move over the background puts the
    # buttons back: a real move to the background leaves an X motion event that Wine handles
    # only once the window's queue is empty, which can be in the midst of the posted messages
    # below, and that move resets every button.
    driver.place_cursor(window_rect[0] + 150, window_rect[1] + 10)
    driver.post(screen.buttons[SHUTDOWN]["parent"], WM_MOUSEMOVE, 0, lparam(5, 5))
    wait_until(shutdown_normal, 10, "the normal pictures")
    shutdown = screen.buttons[SHUTDOWN]["hwnd"]
    missing = screen.buttons[MISSING]["hwnd"]
    driver.post(shutdown, WM_LBUTTONDOWN, MK_LBUTTON, lparam(5, 5))
    wait_until(shutdown_pressed, 10, "the pressed picture of a held button")
    # Dragged off the button, it keeps its pressed picture; dragged back over it, it shows
    # its hover picture although the button is still held.
    driver.post(shutdown, WM_MOUSEMOVE, MK_LBUTTON, lparam(-30, 5))
    driver.post(screen.buttons[WARNING]["hwnd"], WM_RBUTTONDOWN, MK_RBUTTON, lparam(5, 5))
    wait_until(lambda: brightness(screen.face(WARNING, x=12)) < brightness(warning_normal) - 30, 10,
               "the pressed picture of the right-pressed stretched button")
    stays(shutdown_pressed, "the pressed picture of a held button dragged off")
    driver.post(shutdown, WM_MOUSEMOVE, MK_LBUTTON, lparam(12, 5))
    wait_until(shutdown_hover, 10, "the hover picture of a held button moved over")
    session.screenshot("held-moved", crop=window_rect)
    # Released away from the button: no click, and the picture stays as it was.
    driver.post(shutdown, WM_LBUTTONUP, 0, lparam(-30, 5))
    driver.post(missing, WM_LBUTTONDOWN, MK_LBUTTON, lparam(5, 5))
    driver.post(missing, WM_LBUTTONUP, 0, lparam(5, 5))
    wait_until(lambda: screen.clicks(MISSING) == 2, 10, "the second click of the plain button")
    expect(screen.clicks(SHUTDOWN) == 1, "a release away from 关机 counted as a click")
    stays(shutdown_hover, "the hover picture after a release away from the button")
    # Pressed, moved on it while held and released over it: a click, still the hover picture.
    driver.post(shutdown, WM_LBUTTONDOWN, MK_LBUTTON, lparam(5, 5))
    wait_until(shutdown_pressed, 10, "the pressed picture of 关机 pressed again")
    driver.post(shutdown, WM_MOUSEMOVE, MK_LBUTTON, lparam(9, 5))
    driver.post(shutdown, WM_LBUTTONUP, 0, lparam(9, 5))
    wait_until(lambda: screen.clicks(SHUTDOWN) == 2, 10, "a click of 关机 after a move while held")
    stays(shutdown_hover, "the hover picture after a click with a move while held")
    expect(screen.clicks(WARNING) == 0 and screen.clicks(DAMAGED) == 0, "stray clicks")
    expect(screen.clicks(START) == 1 and screen.clicks(PREVIEW) == 1, "stray clicks")
    # A move over the background puts every button of the window back to its normal picture.
    point_to(driver, background,
             lambda: shutdown_normal() and warning_normal_shown() and is_grey(screen.face(MISSING))
             and brightness(screen.area(DAMAGED)[2](1, 1)) >= brightness(corner_normal) - 10,
             "all normal pictures after a move over the background")
    session.screenshot("end", crop=window_rect)


if __name__ == "__main__":
    run_e2e(test)
