#!/usr/bin/env python3
"""The Linux savers' Debian package: its control fields (the libraries dpkg-shlibdeps found, the
suggested screen saver daemon), its files (dpkg-deb --contents) against what
scripts/install-linux-savers.sh installs (the same install component, same places, same bytes),
and each program run with --help from a throwaway root the package was unpacked into.

usage: check_linux_package.py DEB --build-dir build/bench --version 2.0.0"""
import argparse
import os
import subprocess
import sys
import tempfile

PROGRAMS = ("corvane", "pyrelle", "rain")
HACKS = "usr/libexec/xscreensaver/"
NEEDED_LIBRARIES = ("libc6", "libx11-6", "libxext6")


def run(*command, **options):
    return subprocess.run(command, check=True, capture_output=True, text=True, timeout=120, **options).stdout


def files_under(root):
    found = {}
    for folder, _, files in os.walk(root):
        for name in files:
            path = os.path.join(folder, name)
            with open(path, "rb") as f:
                found[os.path.relpath(path, root)] = f.read()
    return found


def check_fields(deb, version, problems):
    fields = {}
    for name in ("Package", "Version", "Architecture", "Depends", "Suggests", "Section"):
        fields[name] = run("dpkg-deb", "--field", deb, name).strip()
    expected = {"Package": "kestrune-savers", "Version": version, "Architecture": "amd64", "Section": "x11"}
    problems += [f"{k}: {fields[k]!r}, expected {v!r}" for k, v in expected.items() if fields[k] != v]
    depends = [alternative.split()[0] for item in fields["Depends"].split(",") for alternative in item.split("|")]
    problems += [f"Depends lacks {library}: {fields['Depends']}" for library in NEEDED_LIBRARIES
                 if library not in depends]
    if fields["Suggests"] != "xscreensaver":
        problems.append(f"Suggests: {fields['Suggests']!r}")
    print(f"Depends: {fields['Depends']}\nSuggests: {fields['Suggests']}")


def check_contents(deb, build_dir, work, problems):
    listed = {}
    for line in run("dpkg-deb", "--contents", deb).splitlines():
        mode, owner, _, _, _, path = line.split(None, 5)
        listed[path.removeprefix("./").rstrip("/")] = (mode, owner)
    files = {path: mode for path, (mode, _) in listed.items() if not mode.startswith("d")}
    problems += [f"{path} owned by {owner}" for path, (_, owner) in listed.items() if owner != "root/root"]
    expected_modes = {path: "-rwxr-xr-x" if path.startswith(HACKS) else "-rw-r--r--" for path in files}
    problems += [f"{path}: mode {files[path]}" for path in files if files[path] != expected_modes[path]]

    # What the install script puts under /usr: the same component, installed the same way.
    script_root = os.path.join(work, "script")
    subprocess.run(["cmake", "--install", build_dir, "--component", "x11_savers", "--prefix", "/usr", "--strip"],
                   check=True, capture_output=True, timeout=120, env={**os.environ, "DESTDIR": script_root})
    by_script = files_under(script_root)
    package_root = os.path.join(work, "root")
    run("dpkg", "-x", deb, package_root)
    unpacked = files_under(package_root)
    if set(files) != set(unpacked):
        problems.append(f"dpkg-deb --contents {sorted(files)} but dpkg -x gave {sorted(unpacked)}")
    for path in sorted(by_script.keys() - unpacked.keys()):
        problems.append(f"{path}: installed by the script, not in the package")
    for path in sorted(unpacked.keys() - by_script.keys()):
        problems.append(f"{path}: in the package, not installed by the script")
    for path in sorted(by_script.keys() & unpacked.keys()):
        if by_script[path] != unpacked[path]:
            problems.append(f"{path}: differs from what the script installs")
    for program in PROGRAMS:
        for path in (HACKS + program, f"usr/share/xscreensaver/config/{program}.xml",
                     f"usr/share/man/man6/{program}.6.gz", f"usr/share/applications/screensavers/{program}.desktop"):
            if path not in unpacked:
                problems.append(f"no {path}")
    for path in ("usr/share/doc/kestrune-savers/copyright", "usr/share/doc/kestrune-savers/changelog.gz"):
        if path not in unpacked:
            problems.append(f"no {path}")
    print("\n".join(sorted(files)))
    return package_root, unpacked


def check_programs(root, unpacked, problems):
    for program in PROGRAMS:
        entry = unpacked.get(f"usr/share/applications/screensavers/{program}.desktop", b"").decode()
        if f"Exec=/{HACKS}{program} --root" not in entry.splitlines():
            problems.append(f"{program}.desktop does not start /{HACKS}{program} --root")
        result = subprocess.run([os.path.join(root, HACKS, program), "--help"], capture_output=True, text=True,
                                timeout=30, env={k: v for k, v in os.environ.items() if k != "DISPLAY"})
        if result.returncode != 0 or program not in result.stdout or "--root" not in result.stdout:
            problems.append(f"{program} --help: exit {result.returncode}, {result.stdout[:200]!r} {result.stderr[:200]!r}")
        else:
            print(f"{program} --help: {len(result.stdout.splitlines())} lines")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("deb")
    parser.add_argument("--build-dir", required=True, help="the build the package was made from (bench)")
    parser.add_argument("--version", required=True)
    options = parser.parse_args()
    if not os.path.exists(options.deb):
        print(f"{options.deb} is missing: run scripts/release.sh first")
        return 1
    problems = []
    check_fields(options.deb, options.version, problems)
    with tempfile.TemporaryDirectory(prefix="kestrune-deb-") as work:
        root, unpacked = check_contents(options.deb, options.build_dir, work, problems)
        check_programs(root, unpacked, problems)
    for problem in problems:
        print(problem)
    print(f"{options.deb}: {'as expected' if not problems else f'{len(problems)} problems'}")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
