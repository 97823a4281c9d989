"""Making a Wine prefix ready for our programs.

A prefix gets: the fonts our programs ask for mapped to an installed CJK font, a
CJK fallback for Wine's own interface font (captions, message boxes) and for the faces
Wine chooses under a CJK code page, a virtual
desktop of the screen's size (so every window, caption and full-screen window is
drawn by Wine the way Windows draws it, with no X window manager involved), and
no crash dialog that would wait for a click.
"""
import os
import shutil
import subprocess

WINE = "/usr/lib/wine/wine64"
WINESERVER = "/usr/lib/wine/wineserver"

# The 32-bit build runs under Debian's i386 Wine with every 32-bit process in the CPU
# emulator, as scripts/install-win32-emulation.sh sets it up (its root is outside the
# clone, so every clone on the machine shares it).
EMULATION_ROOT = os.environ.get("KESTRUNE_WIN32_ROOT") or os.path.join(
    os.environ.get("XDG_CACHE_HOME") or os.path.expanduser("~/.cache"), "kestrune", "win32-emulation")
BUILDS = ("win64", "win32")
BUILD = "win64"
_build_environment = {}


def use_build(build):
    """Chooses the Wine that runs the programs of `build` ("win64" or "win32").

    For win32 the 64-bit loader runs from the emulation root: Wine looks for the 32-bit
    loader beside the running one, and there it is, started through qemu-i386. The
    64-bit processes (wineboot, explorer, reg) stay native."""
    global WINE, BUILD, _build_environment
    if build not in BUILDS:
        raise ValueError(f"unknown build {build!r}")
    BUILD = build
    if build == "win64":
        WINE, _build_environment = "/usr/lib/wine/wine64", {}
        return
    sysroot = os.path.join(EMULATION_ROOT, "i386")
    loader = os.path.join(sysroot, "usr", "lib", "wine", "wine64")
    if not os.path.exists(os.path.join(EMULATION_ROOT, "ready")) or not os.path.exists(loader):
        raise FileNotFoundError(f"no 32-bit Wine in {EMULATION_ROOT}: run scripts/install-win32-emulation.sh")
    WINE = loader
    # The 64-bit side finds the i386 DLLs here, for the prefix's syswow64 and for
    # 32-bit programs it starts.
    _build_environment = {"WINEDLLPATH": os.path.join(sysroot, "usr", "lib", "i386-linux-gnu", "wine")}


def emulation_slack():
    """How many times longer than natively a 32-bit program takes for the same frames under
    emulation (measured: rain's scene about three times as long), for the waits on
    animations that need a number of frames; 1 for the 64-bit build."""
    return 3 if BUILD == "win32" else 1


def program_registry_view():
    """The `reg` option that reads the registry as the programs under test see it: a 32-bit
    program's HKLM\Software lands under WOW6432Node, which a 64-bit query does not show."""
    return ["/reg:32"] if BUILD == "win32" else []

WINE_FONTS = "/usr/share/wine/fonts"

CJK_FONT_FACE = "WenQuanYi Micro Hei"
CJK_FONT_FILE = "wqy-microhei.ttc"

# Faces the programs ask for by name.
SUBSTITUTED_FACES = ["宋体", "楷体_GB2312", "MS Sans Serif", "MS Shell Dlg", "ＭＳ Ｐゴシック"]
# The interface faces Wine picks for the CJK code pages (932, 936, 949, 950).
SYSTEM_CJK_FACES = ["MS UI Gothic", "SimSun", "Gulim", "PMingLiU"]
# Wine's interface faces keep their Latin glyphs and borrow CJK ones.
LINKED_FACES = ["Tahoma", "Microsoft Sans Serif", "MS Shell Dlg 2"]


def _installed_locales():
    listing = subprocess.run(["locale", "-a"], capture_output=True, text=True, check=False).stdout
    return {name.lower().replace("-", "") for name in listing.split()}


def locale_folder(locale, workdir):
    """A folder for LOCPATH that holds `locale` (e.g. "zh_CN.UTF-8"), or None when the system
    has it installed. Without the C library's own copy of the locale, Wine reads Unix file
    names as ASCII and cannot open a non-ASCII path such as the scheduler's "res/屏幕保护"."""
    if locale.lower().replace("-", "") in _installed_locales():
        return None
    language, _, charset = locale.partition(".")
    folder = os.path.join(workdir, "locales")
    os.makedirs(folder, exist_ok=True)
    subprocess.run(["localedef", "-i", language, "-f", charset or "UTF-8", os.path.join(folder, locale)],
                   check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=120)
    return folder


def base_environment(prefix):
    return {
        "WINEPREFIX": prefix,
        "WINEDEBUG": "-all",
        # No Mono or Gecko installer prompts, no desktop menu entries.
        "WINEDLLOVERRIDES": "mscoree,mshtml=;winemenubuilder.exe=d",
        **_build_environment,
    }


def _multi_string(value):
    data = (value + "\0\0").encode("utf-16-le")
    return "hex(7):" + ",".join(f"{b:02x}" for b in data)


def registry_text(width, height):
    lines = ["Windows Registry Editor Version 5.00", "",
             r"[HKEY_LOCAL_MACHINE\Software\Microsoft\Windows NT\CurrentVersion\FontSubstitutes]"]
    lines += [f'"{face}"="{CJK_FONT_FACE}"' for face in SUBSTITUTED_FACES]
    lines += ["", r"[HKEY_LOCAL_MACHINE\Software\Microsoft\Windows NT\CurrentVersion\FontLink\SystemLink]"]
    lines += [f'"{face}"={_multi_string(CJK_FONT_FILE + "," + CJK_FONT_FACE)}' for face in LINKED_FACES]
    # Under a Chinese, Japanese or Korean code page Wine points "MS Shell Dlg" (captions and
    # message boxes) at that system's own face, e.g. SimSun for code page 936, rewriting the
    # substitute above in the registry view the process reads (so the 32-bit build's captions
    # showed boxes). None of those faces is installed; a replacement gives each the CJK font.
    lines += ["", r"[HKEY_CURRENT_USER\Software\Wine\Fonts\Replacements]"]
    lines += [f'"{face}"="{CJK_FONT_FACE}"' for face in SYSTEM_CJK_FACES]
    lines += ["", r"[HKEY_CURRENT_USER\Software\Wine\Explorer]", '"Desktop"="Default"',
              "", r"[HKEY_CURRENT_USER\Software\Wine\Explorer\Desktops]", f'"Default"="{width}x{height}"',
              "", r"[HKEY_CURRENT_USER\Software\Wine\WineDbg]", '"ShowCrashDialog"=dword:00000000',
              "", r"[HKEY_CURRENT_USER\Software\Wine\X11 Driver]", '"UseTakeFocus"="N"', ""]
    return "\r\n".join(lines)


def show_every_monitor(prefix):
    """Lets Wine show the X display's monitors as they are: no virtual desktop (which would be
    one monitor) and the monitors read from Xinerama (RandR on a nested Xephyr gives one).
    Written straight into the prefix's user.reg while no Wine process of it runs."""
    path = os.path.join(prefix, "user.reg")
    with open(path, encoding="utf-8") as f:
        text = f.read()
    desktop = '"Desktop"="Default"\n'
    take_focus = '"UseTakeFocus"="N"\n'
    if desktop not in text or take_focus not in text:
        raise RuntimeError(f"{path} lacks the harness's settings: make the prefix with make_prefix.py")
    text = text.replace(desktop, "").replace(take_focus, take_focus + '"UseXRandR"="N"\n')
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)


def dpi_registry_text(dpi):
    """The screen's logical DPI where the display settings keep it: the user's value and the
    machine's current hardware profile. Wine 8 reads either (each alone gave 144 here)."""
    lines = ["Windows Registry Editor Version 5.00", "",
             r"[HKEY_CURRENT_USER\Control Panel\Desktop]", f'"LogPixels"=dword:{dpi:08x}', "",
             r"[HKEY_LOCAL_MACHINE\System\CurrentControlSet\Hardware Profiles\Current\Software\Fonts]",
             f'"LogPixels"=dword:{dpi:08x}', ""]
    return "\r\n".join(lines)


def import_registry(prefix, text, env, workdir, timeout=60):
    path = os.path.join(workdir, "settings.reg")
    with open(path, "wb") as f:
        f.write(text.encode("utf-16"))  # regedit reads UTF-16 with a byte-order mark
    subprocess.run([WINE, "regedit", "/S", path], env=env, check=True, timeout=timeout,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def wait_for_wineserver(env, timeout=60):
    subprocess.run([WINESERVER, "-w"], env=env, timeout=timeout)


def create_prefix(prefix, width, height, display_env, workdir, log):
    """Boots a new prefix at `prefix` and applies our settings."""
    env = {**os.environ, **display_env, **base_environment(prefix)}
    subprocess.run([WINE, "wineboot", "--init"], env=env, check=True, timeout=180,
                   stdout=log, stderr=log)
    import_registry(prefix, registry_text(width, height), env, workdir)
    install_wine_fonts(prefix)
    # The registry reaches the prefix's files when the server ends.
    wait_for_wineserver(env, timeout=120)


def install_wine_fonts(prefix):
    """Puts Wine's own fonts (Marlett for the caption buttons, Tahoma...) in C:\\windows\\Fonts.

    This Wine build does not read them from its data folder, so without this the
    caption buttons show the letters that stand for their symbols."""
    fonts = os.path.join(prefix, "drive_c", "windows", "Fonts")
    os.makedirs(fonts, exist_ok=True)
    for name in sorted(os.listdir(WINE_FONTS)) if os.path.isdir(WINE_FONTS) else []:
        if name.endswith(".ttf"):
            shutil.copy2(os.path.join(WINE_FONTS, name), fonts)


def copy_prefix(template, prefix):
    # symlinks=True keeps dosdevices' links as links (z: is the Unix root).
    shutil.copytree(template, prefix, symlinks=True)
