#!/usr/bin/env bash
# Sets up what runs the shipped 32-bit Windows programs on a 64-bit machine whose
# kernel refuses 32-bit code: Debian's i386 Wine, unpacked into a private root
# folder, with every 32-bit Wine process run by the user-mode CPU emulator
# qemu-i386 (the backports build; the one in the stable suite offsets guest
# addresses, which breaks Wine's cross-process memory reads and OpenGL).
#
# Nothing of the machine's own package state changes: a private apt configuration
# (its own source list, lists, cache and an empty status file) resolves and
# downloads the packages, and `dpkg -x` unpacks them into the root. Installing
# wine32:i386 with apt instead would upgrade about ninety 64-bit packages.
#
# The root lives outside the clone so that every fresh clone on this machine
# reuses it: $KESTRUNE_WIN32_ROOT, by default ~/.cache/kestrune/win32-emulation.
# A second run finds the root complete and does nothing.
set -euo pipefail

root_dir=${KESTRUNE_WIN32_ROOT:-${XDG_CACHE_HOME:-$HOME/.cache}/kestrune/win32-emulation}
# A root made by another version of this script is made again.
layout=$(sha256sum "${BASH_SOURCE[0]}" | cut -c1-16)

say() { echo "win32-emulation: $*"; }

wine_version=$(dpkg-query -W -f='${Version}' wine64 2>/dev/null || true)
if [ -z "$wine_version" ]; then
  say "wine64 is not installed; run scripts/install-deps.sh first" >&2
  exit 1
fi
# The 32-bit loader talks to the 64-bit wineserver: both must be the same version.
want="layout=$layout wine=$wine_version"
stamp="$root_dir/ready"
if [ -f "$stamp" ] && [ "$(cat "$stamp")" = "$want" ]; then
  say "ready in $root_dir"
  exit 0
fi

started=$(date +%s)
say "setting up in $root_dir (32-bit Wine $wine_version and qemu-i386, unpacked privately;"
say "the machine's installed packages and apt state are not touched)"

apt_dir="$root_dir/apt"
debs_dir="$root_dir/debs"
mkdir -p "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial" "$apt_dir/sources.list.d" \
         "$apt_dir/preferences.d" "$debs_dir"
: > "$apt_dir/status"
: > "$apt_dir/preferences"

# The archive's address comes from the machine's own apt sources: the entry that
# serves the stable suite, in one-line or deb822 form.
archive_entry() {
  local files=() f
  [ -f /etc/apt/sources.list ] && files+=(/etc/apt/sources.list)
  for f in /etc/apt/sources.list.d/*.list /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] && files+=("$f")
  done
  python3 - "${files[@]}" <<'EOF'
import re, sys
for path in sys.argv[1:]:
    text = open(path, encoding="utf-8", errors="replace").read()
    if path.endswith(".sources"):
        for stanza in re.split(r"\n\s*\n", text):
            fields = {}
            for line in stanza.splitlines():
                if line.startswith("#") or ":" not in line or line[0].isspace():
                    continue
                key, _, value = line.partition(":")
                fields[key.strip().lower()] = value.split()
            if ("deb" in fields.get("types", []) and "bookworm" in fields.get("suites", [])
                    and fields.get("enabled", ["yes"])[0] != "no"):
                keyring = (fields.get("signed-by") or [""])[0]
                print(fields["uris"][0], keyring)
                sys.exit(0)
    else:
        for line in text.splitlines():
            words = line.split("#")[0].split()
            if len(words) < 3 or words[0] != "deb":
                continue
            options = ""
            if words[1].startswith("["):
                end = next(i for i, w in enumerate(words) if w.endswith("]"))
                options = " ".join(words[1:end + 1]).strip("[]")
                words = [words[0]] + words[end + 1:]
            if words[2] == "bookworm":
                keyring = re.search(r"signed-by=(\S+)", options)
                print(words[1], keyring.group(1) if keyring else "")
                sys.exit(0)
sys.exit(1)
EOF
}
if ! read -r archive keyring < <(archive_entry); then
  say "no apt source for the suite bookworm in /etc/apt: cannot find the archive" >&2
  exit 1
fi
signed=""
[ -n "${keyring:-}" ] && signed=" [signed-by=$keyring]"
cat > "$apt_dir/sources.list" <<EOF
deb$signed $archive bookworm main
deb$signed $archive bookworm-backports main
EOF

apt_private=(
  -o Dir::Etc::SourceList="$apt_dir/sources.list"
  -o Dir::Etc::SourceParts="$apt_dir/sources.list.d"
  -o Dir::Etc::Preferences="$apt_dir/preferences"
  -o Dir::Etc::PreferencesParts="$apt_dir/preferences.d"
  -o Dir::State::Lists="$apt_dir/lists"
  -o Dir::State::status="$apt_dir/status"
  -o Dir::State::extended_states="$apt_dir/extended_states"
  -o Dir::Cache="$apt_dir/cache"
  -o APT::Architecture=amd64
  -o APT::Architectures::=amd64 -o APT::Architectures::=i386
  -o Acquire::Languages=none
  # An empty status must not make apt add the whole base system.
  -o pkgCacheGen::Essential=none
  -o APT::Install-Recommends=false
  # The private folders belong to the user running this, not to apt's own user.
  -o APT::Sandbox::User="$(id -un)"
)
say "reading the package lists of bookworm and bookworm-backports (amd64, i386) from the archive"
apt-get "${apt_private[@]}" -qq update

# What the 32-bit Wine needs, resolved against an empty system: every i386 and
# architecture-independent package of the closure goes into the root.
# Besides wine32's own dependencies, the libraries its X11 driver and OpenGL load at
# run time (recommended packages, which would bring far more than these).
runtime_libraries=(libxrandr2 libxi6 libxcursor1 libxinerama1 libxrender1 libxfixes3 libxcomposite1
                   libxxf86vm1 libgl1 libglx-mesa0 libgl1-mesa-dri)
requested=("wine32:i386=$wine_version" "${runtime_libraries[@]/%/:i386}" "libz-mingw-w64"
           "qemu-user/bookworm-backports")
plan=$(apt-get "${apt_private[@]}" -s install "${requested[@]}" | sed -n 's/^Inst \([^ ]*\) (\([^ ]*\) .*\[\([a-z0-9]\+\)\].*/\1 \2 \3/p')
if ! grep -q '^qemu-user ' <<<"$plan"; then
  say "qemu-user is not in the archive's bookworm-backports" >&2
  exit 1
fi
wanted=()
while read -r name version arch; do
  case "$arch" in
    i386|all) wanted+=("${name%%:*}:$arch=$version") ;;
    amd64) [ "$name" = qemu-user ] && wanted+=("$name:amd64=$version") ;;
  esac
done <<<"$plan"

# What is not downloaded yet, in the archive's own sizes.
bytes=0
fetch=0
while read -r _ file size _; do
  if [ ! -f "$debs_dir/$file" ]; then bytes=$((bytes + size)); fetch=$((fetch + 1)); fi
done < <(apt-get "${apt_private[@]}" --print-uris download "${wanted[@]}" 2>/dev/null)
say "${#wanted[@]} packages; downloading $fetch of them, $((bytes / 1000000)) MB, into $debs_dir"
(cd "$debs_dir" && apt-get "${apt_private[@]}" -qq download "${wanted[@]}")

# Unpacked into a fresh folder that replaces the old root only when complete.
sysroot="$root_dir/i386"
staging="$root_dir/i386.new"
rm -rf "$staging"
mkdir -p "$staging"
qemu_deb=""
for entry in "${wanted[@]}"; do
  name=${entry%%:*}
  arch=${entry#*:}; arch=${arch%%=*}
  version=${entry#*=}
  file=$(ls "$debs_dir/${name}_${version//:/%3a}_${arch}.deb")
  if [ "$name" = qemu-user ]; then qemu_deb=$file; continue; fi
  dpkg -x "$file" "$staging"
done

# The i386 libraries' folders, for the root's own loader cache (FreeType finds its
# libraries through it).
if [ ! -f "$staging/etc/ld.so.conf" ]; then
  echo 'include /etc/ld.so.conf.d/*.conf' > "$staging/etc/ld.so.conf"
fi
ldconfig -r "$staging"

wine_lib="$staging/usr/lib/wine"
pe_dir="$staging/usr/lib/i386-linux-gnu/wine/i386-windows"
# Debian's i386 Wine loads the MinGW zlib as a DLL of its own: its package scripts
# (which dpkg -x does not run) copy it beside Wine's DLLs and mark it as Wine's, with
# the marker in the unused space of the DOS header, where Wine looks for it.
cp "$staging/usr/i686-w64-mingw32/lib/zlib1.dll" "$pe_dir/zlib1.dll"
printf 'Wine builtin DLL\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0' |
  dd of="$pe_dir/zlib1.dll" bs=1 seek=64 conv=notrunc status=none

qemu_dir="$root_dir/qemu"
rm -rf "$qemu_dir"
mkdir -p "$qemu_dir"
dpkg -x "$qemu_deb" "$qemu_dir/unpacked"
ln -s unpacked/usr/bin/qemu-i386 "$qemu_dir/qemu-i386"

# Wine starts a 32-bit process by executing wine-preloader beside the 32-bit
# loader (this build ships none; a missing one is skipped); here that runs the loader in the emulator, which maps the guest's
# address space itself, with the root as the guest's file system prefix.
cat > "$wine_lib/wine-preloader" <<EOF
#!/bin/sh
# Made by install-win32-emulation.sh: runs Wine's 32-bit loader under qemu-i386.
QEMU_LD_PREFIX='$sysroot' exec '$qemu_dir/qemu-i386' "\$@"
EOF
chmod +x "$wine_lib/wine-preloader"
# Wine looks for the other loader beside the running one's real path, so the 64-bit
# loader gets a copy here (a link would resolve to the system's folder, where the
# 32-bit one is missing); it finds the system's 64-bit Wine through the link below.
rm -f "$wine_lib/wine64"
cp /usr/lib/wine/wine64 "$wine_lib/wine64"
mkdir -p "$staging/usr/lib/x86_64-linux-gnu"
ln -sfn /usr/lib/x86_64-linux-gnu/wine "$staging/usr/lib/x86_64-linux-gnu/wine"

rm -rf "$sysroot"
mv "$staging" "$sysroot"
echo "$want" > "$stamp"
say "ready in $root_dir after $(( $(date +%s) - started )) s ($(du -sh "$sysroot" | cut -f1) unpacked)"
