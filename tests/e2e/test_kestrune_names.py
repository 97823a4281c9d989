#!/usr/bin/env python3
"""What a screen reader is told about every control of kestrune's main window, add dialog,
settings window and warning, read through oleacc from another process: each command is a push
button (an owner-drawn BUTTON with a tab stop, named by its caption, the start button's
following 启动/停止), each field and list has a name that says what it holds, and no two controls
of a window read the same. Wine's proxy reports every role as a client area, so the class and style
stand for the role there."""

from harness import expect, run_e2e, wait_until
from harness.wine.win32 import BS_AUTORADIOBUTTON, BS_OWNERDRAW, BS_TYPEMASK, WS_TABSTOP
from kestrune_app import ADD, CONDITION, MAIN, SETTINGS, WARNING, Kestrune

ROLE_PUSHBUTTON, ROLE_CLIENT = 43, 10

MAIN_BUTTONS = dict(condition="条件执行", settings="设置", tray="托盘", exit="退出", log_off="注销", standby="待机", restart="重启",
                    shut_down="关机", add="新增", delete="删除", delete_all="全删", countdown="启动")
ADD_BUTTONS = dict(add="增加", close="关闭", pick_from="选择", pick_to="选择")
SETTINGS_BUTTONS = dict(preview="预览", save="保存", cancel="取消")
WARNING_BUTTONS = dict(dismiss="我知道了", postpone="推迟", cancel="取消本次")
# Fields and lists: the name they must read (the system's annotation where it has one, else
# the hidden label before them).
MAIN_NAMES = dict(hours="时", minutes="分", seconds="秒", action="普通模式执行命令")
ADD_NAMES = dict(hours="时", minutes="分", seconds="秒", weekday_from="开始星期", weekday_to="结束星期",
                 date_from="开始日期", date_to="结束日期")
SETTINGS_NAMES = dict(saver_minutes="启动屏幕保护前的空闲分钟数", saver_name="屏幕保护程序",
                      action_minutes="执行命令前的空闲分钟数", action_name="空闲时执行的命令")
WARNING_NAMES = dict(minutes="推迟的分钟数")
CONDITION_BUTTONS = dict(refresh="刷新", start="启动", stop="停止", close="关闭")
CONDITION_NAMES = dict(program_name="程序名称（例如 setup.exe）",
                       cpu_percent="CPU 占用百分比上限", cpu_minutes="CPU 持续分钟数",
                       net_kilobytes="网络流量上限（KB/s）", net_minutes="网络持续分钟数", action="满足时执行的命令")
# Boxes whose visible texts are alike, with the names they read where the system annotates.
ANNOTATED = {MAIN["force_tasks"]: "强制执行计划任务", MAIN["force_countdown"]: "普通模式强制执行",
             SETTINGS["saver_on"]: "空闲时启动屏幕保护", SETTINGS["action_on"]: "空闲时执行命令",
             CONDITION["program_on"]: "程序结束时执行", CONDITION["cpu_on"]: "CPU 占用低于上限时执行",
             CONDITION["net_on"]: "网络流量低于上限时执行", CONDITION["force"]: "条件执行强制执行"}


def check_window(driver, title, controls, ids, buttons, names):
    """Returns the names read, by control id, after checking buttons and named fields."""
    read = {}
    for name, caption in buttons.items():
        info = driver.accessible(controls[ids[name]])
        expect(info["class"].lower() == "button", f"{title} {name}: class {info['class']}")
        expect(info["style"] & BS_TYPEMASK == BS_OWNERDRAW, f"{title} {name}: style {info['style']:#x}")
        expect(info["style"] & WS_TABSTOP, f"{title} {name}: no tab stop")
        expect(info["role"] in (ROLE_PUSHBUTTON, ROLE_CLIENT), f"{title} {name}: role {info['role']}")
        expect(info["name"] == caption, f"{title} {name} reads {info['name']!r}, not {caption!r}")
        read[ids[name]] = (name, info["name"])
    for name, expected in names.items():
        info = driver.accessible(controls[ids[name]])
        allowed = {expected}
        if info["class"].lower() == "combobox":
            # Wine's proxy names a drop-down list by its selection, not by its label.
            allowed.add(driver.text(controls[ids[name]]))
        expect(info["name"] in allowed, f"{title} {name} reads {info['name']!r}, not {expected!r}")
        if info["name"] == expected:
            read[ids[name]] = (name, info["name"])
    return read


def annotated_or_text(driver, hwnd, control_id):
    name = driver.accessible(hwnd)["name"]
    expect(name in (ANNOTATED[control_id], driver.text(hwnd)), f"box {control_id} reads {name!r}")
    return name


def test(session, paths):
    app = Kestrune(session, paths)
    driver = app.driver
    main = app.controls

    read = check_window(driver, "main", main, MAIN, MAIN_BUTTONS, MAIN_NAMES)
    for name, caption in (("option_force", "强制"), ("option_normal", "正常"), ("quick_at_time", "到点执行"),
                          ("quick_countdown", "倒计时")):
        info = driver.accessible(main[MAIN[name]])
        expect(info["style"] & BS_TYPEMASK == BS_AUTORADIOBUTTON, f"{name}: style {info['style']:#x}")
        expect(info["name"] == caption, f"{name} reads {info['name']!r}, not {caption!r}")
    for checked, unchecked in (("option_normal", "option_force"), ("quick_at_time", "quick_countdown")):
        expect(driver.accessible(main[MAIN[checked]])["style"] & WS_TABSTOP, f"{checked} (checked) is no tab stop")
        expect(not driver.accessible(main[MAIN[unchecked]])["style"] & WS_TABSTOP,
               f"{unchecked} (unchecked) is a tab stop")
    boxes = [annotated_or_text(driver, main[MAIN[n]], MAIN[n]) for n in ("force_tasks", "force_countdown")]
    print("main window's boxes read", boxes)
    spoken = [n for _, n in read.values()]
    expect(len(set(spoken)) == len(spoken), f"main window names repeat: {sorted(read.values())}")

    # The start button's name follows its caption.
    countdown = main[MAIN["countdown"]]
    for name, digits in (("hours", "23"), ("minutes", "59"), ("seconds", "59")):
        driver.set_text(main[MAIN[name]], digits)
    driver.press(countdown)
    wait_until(lambda: driver.accessible(countdown)["name"] == "停止", 10, "the start button to read 停止")
    driver.press(countdown)
    wait_until(lambda: driver.accessible(countdown)["name"] == "启动", 10, "the start button to read 启动")

    warning, controls = app.raise_warning()
    read = check_window(driver, "warning", controls, WARNING, WARNING_BUTTONS, WARNING_NAMES)
    spoken = [n for _, n in read.values()]
    expect(len(set(spoken)) == len(spoken), f"the warning's names repeat: {sorted(read.values())}")
    app.stop_quick_mode()
    driver.press(controls[WARNING["dismiss"]])
    wait_until(lambda: not driver.describe(warning)["visible"], 10, "the warning to go")

    driver.press(main[MAIN["add"]])
    _, add = app.window("新增任务")
    driver.press(add[ADD["by_date"]])  # the date fields and their pick buttons enabled
    wait_until(lambda: app.checked(add[ADD["by_date"]]), 10, "the date mode")
    check_window(driver, "add dialog", add, ADD, ADD_BUTTONS, ADD_NAMES)
    names = [driver.accessible(add[ADD[n]])["name"] for n in ("pick_from", "pick_to")]
    print("the add dialog's pick buttons read", names)

    driver.press(main[MAIN["settings"]])
    _, settings = app.window("设置")
    check_window(driver, "settings", settings, SETTINGS, SETTINGS_BUTTONS, SETTINGS_NAMES)
    boxes = [annotated_or_text(driver, settings[SETTINGS[n]], SETTINGS[n]) for n in ("saver_on", "action_on")]
    print("the settings window's boxes read", boxes)

    driver.press(main[MAIN["condition"]])
    _, condition = app.window("条件执行")
    read = check_window(driver, "condition window", condition, CONDITION, CONDITION_BUTTONS, CONDITION_NAMES)
    spoken = [n for _, n in read.values()]
    expect(len(set(spoken)) == len(spoken), f"the condition window's names repeat: {sorted(read.values())}")
    boxes = [annotated_or_text(driver, condition[CONDITION[n]], CONDITION[n])
             for n in ("program_on", "cpu_on", "net_on", "force")]
    print("the condition window's boxes read", boxes)
    # Wine's proxy gives a list view no name at all; Windows reads the hidden label before it.
    listed = driver.accessible(condition[CONDITION["programs"]])["name"]
    expect(listed in ("正在运行的程序", ""), f"the list of programs reads {listed!r}")
    for name, caption in (("all", "全部满足"), ("any", "任一满足")):
        info = driver.accessible(condition[CONDITION[name]])
        expect(info["style"] & BS_TYPEMASK == BS_AUTORADIOBUTTON and info["name"] == caption,
               f"{name}: style {info['style']:#x}, reads {info['name']!r}")


if __name__ == "__main__":
    run_e2e(test)
