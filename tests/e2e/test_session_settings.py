#!/usr/bin/env python3
"""The session settings later tests rely on: a Chinese locale gives the programs
code page 936 (the scheduler's stored text), and a screen size other than the
prefix template's becomes the Windows screen."""

from harness import E2EError, run_e2e

WIDTH, HEIGHT = 800, 600


def test(session, paths):
    driver = session.driver()
    system = driver.system()
    if (system["acp"], system["locale"]) != (936, "zh-CN"):
        raise E2EError(f"expected code page 936 and zh-CN, got {system}")
    screen = driver.screen()
    if (screen["width"], screen["height"]) != (WIDTH, HEIGHT):
        raise E2EError(f"expected a {WIDTH}x{HEIGHT} screen, got {screen}")


if __name__ == "__main__":
    run_e2e(test, width=WIDTH, height=HEIGHT, locale="zh_CN.UTF-8")
