#!/usr/bin/env python3
"""kestrune's command line for scripts. With no copy running, `/in 5 关机 /dryrun` starts kestrune
with the quick mode ("普通模式") counting. A second copy given `/at`, `/in` or `/stop` hands the
command to the running one and ends with 0, and the running window's quick mode shows it. A bad
command line says what is wrong and the usage in a "警告" box, ends with 2 and changes nothing;
`/?` shows the usage and ends with 0. A copy that is not a dry run refuses a command given with
/dryrun, and the sender ends with 1."""
import datetime
import os
import re

from harness import expect, run_e2e, wait_until
from kestrune_app import CAPTION, DRY_RUN, EXE, IDYES, Kestrune

# The second copy starts a whole Wine process; the 32-bit one runs under CPU emulation.
SECOND_COPY_TIMEOUT = 120
EXIT_QUESTION = "退出后将不再自动关机！\r\n确定退出？"


def remaining_seconds(text):
    """The seconds of "剩余时间：1时29分58秒", or None for any other text."""
    match = re.fullmatch(r"剩余时间：(\d+)时(\d+)分(\d+)秒", text)
    if not match:
        return None
    hours, minutes, seconds = (int(g) for g in match.groups())
    return hours * 3600 + minutes * 60 + seconds


def test(session, paths):
    # No copy runs yet: this one starts and applies its command.
    app = Kestrune(session, paths, args=("/in", "5", "关机", DRY_RUN))
    driver = app.driver
    button, label = app.control("countdown"), app.control("remaining")
    fields = [app.control(name) for name in ("hours", "minutes", "seconds")]

    def quick_mode():
        return {"button": driver.text(button), "label": driver.describe(label)["visible"] and driver.text(label),
                "fields": [driver.text(f) for f in fields], "action": driver.text(app.control("action")),
                "force": app.checked(app.control("force_countdown")),
                "kind": ("倒计时" if app.checked(app.control("quick_countdown")) else
                         "到点执行" if app.checked(app.control("quick_at_time")) else None)}

    def counting_down_from(seconds):
        """Waits until the running quick mode's label shows a time left a little under `seconds`."""
        def shown():
            state = quick_mode()
            left = remaining_seconds(state["label"] or "")
            return state if state["button"] == "停止" and left is not None and seconds - 60 < left <= seconds else None
        return wait_until(shown, 20, f"the quick mode to count down from {seconds} s")

    state = counting_down_from(5 * 60)
    expect(state["action"] == "关机" and not state["force"] and state["kind"] == "倒计时"
           and state["fields"] == ["0", "5", "0"], f"started as {state}")
    app.screenshot("started-with-in")

    def second_copy(*args):
        return session.start(os.path.join(app.dist, EXE), *args)

    def hand_over(*args):
        code = second_copy(*args).wait(SECOND_COPY_TIMEOUT)
        expect(code == 0, f"kestrune {' '.join(args)} ended with {code}")

    # A time of day two hours away, in English and forced: the fields show it as given.
    hours = (datetime.datetime.now().hour + 2) % 24
    hand_over("/at", f"{hours}:07:09", "Restart", "/force", DRY_RUN)
    # From hh:mm now to (hh+2):07:09 is more than one hour and at most 2 h 7 min 9 s.
    def at_shown():
        state = quick_mode()
        left = remaining_seconds(state["label"] or "")
        return state if (state["fields"] == [str(hours), "7", "9"] and left is not None
                         and 3600 < left <= 2 * 3600 + 7 * 60 + 9) else None
    state = wait_until(at_shown, 20, "the fields and the time left of the handed-over time")
    expect(state["button"] == "停止" and state["action"] == "重启" and state["force"] and state["kind"] == "到点执行",
           f"after /at: {state}")
    app.screenshot("handed-over-at")

    # A countdown without /dryrun is taken by a dry-run copy too (it stays a dry run).
    hand_over("/in", "90", "standby")
    state = counting_down_from(90 * 60)
    expect(state["action"] == "待机" and state["kind"] == "倒计时" and state["fields"] == ["1", "30", "0"]
           and not state["force"], f"after /in: {state}")

    hand_over(DRY_RUN, "/stop")
    wait_until(lambda: (lambda s: s["button"] == "启动" and s["label"] is False)(quick_mode()), 20,
               "the quick mode to stop")
    stopped = quick_mode()

    # A bad line: what is wrong and the usage, in a box of the second copy; nothing changes.
    bad = second_copy("/in", "0", "关机", DRY_RUN)
    box, text, _ = app.message_box("警告", timeout=SECOND_COPY_TIMEOUT)
    expect(driver.describe(box)["pid"] != app.windows_pid(), "the running copy shows the box")
    expect(text.startswith("分钟数无效：“0”。应为 1 到 1439 的整数。") and "用法：" in text and "/stop" in text,
           f"the box says {text!r}")
    app.screenshot("bad-command-line", box)
    driver.key("enter", box)
    code = bad.wait(SECOND_COPY_TIMEOUT)
    expect(code == 2, f"a bad command line ended with {code}")
    expect(quick_mode() == stopped, f"the running copy changed: {quick_mode()} (was {stopped})")
    expect(app.program.running(), "the running copy ended")
    expect(sum(1 for w in driver.windows() if w["text"] == CAPTION) == 1, "a second main window")

    # The usage on request.
    helped = second_copy("/?")
    box, text, _ = app.message_box("Kestrune", timeout=SECOND_COPY_TIMEOUT)
    expect(text.startswith("用法：") and "退出码" in text, f"the usage box says {text!r}")
    driver.key("enter", box)
    code = helped.wait(SECOND_COPY_TIMEOUT)
    expect(code == 0, f"/? ended with {code}")
    expect(quick_mode() == stopped, f"/? changed the running copy: {quick_mode()}")

    # A copy that really acts refuses a command meant as a dry run: the sender says so in an
    # "错误" box and ends with 1. (With nothing scheduled and the quick mode stopped, this copy
    # has nothing to act on.)
    # Ended as a user ends it: killing a Wine process can take the session's desktop with it.
    driver.click(app.control("exit"))
    app.answer("警告", EXIT_QUESTION, IDYES)
    code = app.program.wait(timeout=SECOND_COPY_TIMEOUT)
    expect(code == 0, f"the dry-run copy ended with {code}")
    real = Kestrune(session, paths, args=(), dist=app.dist)
    refused = second_copy("/in", "5", "关机", DRY_RUN)
    box, text, _ = real.message_box("错误", timeout=SECOND_COPY_TIMEOUT)
    expect(text.startswith("Kestrune 正在运行，但没有接受这条命令") and "/dryrun" in text, f"the box says {text!r}")
    real.screenshot("refused-hand-over", box)
    driver.key("enter", box)
    code = refused.wait(SECOND_COPY_TIMEOUT)
    expect(code == 1, f"a refused hand-over ended with {code}")
    expect(driver.text(real.control("countdown")) == "启动" and not driver.describe(real.control("remaining"))["visible"],
           "the real copy started the quick mode")


if __name__ == "__main__":
    run_e2e(test, locale="zh_CN.UTF-8")
