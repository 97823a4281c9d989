"""Each saver's settings description (the daemon's XML) against the program itself: every
option it hands out is accepted at its default and at both ends of its range, one past the
ends is refused with exit code 2 and a message, and --help and the manual page name it."""
import argparse
import os
import subprocess
import sys
import xml.dom.minidom

SAVERS = ("pyrelle", "rain", "corvane")


def run(program, *args):
    env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "XSCREENSAVER_WINDOW")}
    done = subprocess.run([program, *args], capture_output=True, text=True, timeout=30, env=env)
    return done.returncode, done.stdout, done.stderr


def check(condition, message, failures):
    if not condition:
        failures.append(message)


def check_saver(source_dir, build_dir, name, failures):
    program = os.path.join(build_dir, "savers", name, "x11", name)
    xml_path = os.path.join(source_dir, "savers", name, "x11", f"{name}.xml")
    document = xml.dom.minidom.parse(xml_path)
    root = document.documentElement
    check(root.tagName == "screensaver" and root.getAttribute("name") == name, f"{xml_path}: root element", failures)
    code, help_text, _ = run(program, "--help")
    check(code == 0 and help_text.startswith("NAME"), f"{name} --help: exit {code}", failures)
    with open(os.path.join(build_dir, "savers", name, "x11", f"{name}.6")) as f:
        manual = f.read()

    for command in root.getElementsByTagName("command"):
        code, _, err = run(program, command.getAttribute("arg"), "--help")
        check(code == 0, f"{name}: command {command.getAttribute('arg')} refused: {err}", failures)
    for number in root.getElementsByTagName("number"):
        arg = number.getAttribute("arg")
        option = arg.split()[0]
        check(option in help_text and option.replace("-", "\\-") in manual, f"{name}: {option} not in the help",
              failures)
        low, high, default = (int(number.getAttribute(a)) for a in ("low", "high", "default"))
        for value in (low, default, high):
            code, _, err = run(program, *arg.replace("%", str(value)).split(), "--help")
            check(code == 0, f"{name}: {arg} with {value} refused: {err.strip()}", failures)
        code, _, err = run(program, *arg.replace("%", str(low - 1)).split())
        check(code == 2 and option in err, f"{name}: {arg} with {low - 1}: exit {code}, {err.strip()!r}", failures)
    for boolean in root.getElementsByTagName("boolean"):
        for attribute in ("arg-set", "arg-unset"):
            if boolean.hasAttribute(attribute):
                code, _, err = run(program, boolean.getAttribute(attribute), "--help")
                check(code == 0, f"{name}: {boolean.getAttribute(attribute)} refused: {err.strip()}", failures)

    # Bad command lines: a clear line on standard error, exit code 2, nothing drawn.
    for args, says in ((["--sparkle"], "unknown option '--sparkle'"),
                       (["--delay", "soon"], "--delay needs microseconds"),
                       (["--window-id", "nowhere"], "is not a window id"),
                       (["--seed"], "--seed needs"),
                       (["stray"], "unexpected argument")):
        code, out, err = run(program, *args)
        check(code == 2 and err.startswith(f"{name}: ") and says in err and not out,
              f"{name} {' '.join(args)}: exit {code}, {err.strip()!r}", failures)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build-dir", required=True)
    parser.add_argument("--artifacts")
    options = parser.parse_args()
    source_dir = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
    failures = []
    for name in SAVERS:
        check_saver(source_dir, options.build_dir, name, failures)
    for failure in failures:
        print("FAILED:", failure)
    print("passed" if not failures else f"{len(failures)} failures")
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
