#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian package from the build tree, unpacks it into a temporary
# root and runs what it installed there.
#   package_test.sh BUILD_DIR VERSION [CPACK]
set -euo pipefail
build=$1
version=$2
cpack=${3:-cpack}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

"$cpack" --config "$build/CPackConfig.cmake" -B "$tmp/out" >"$tmp/cpack.log" 2>&1 ||
    { cat "$tmp/cpack.log" >&2; fail "cpack"; }
deb=$(ls "$tmp"/out/*.deb)
[[ $(basename "$deb") == "mirutoa_${version}_"*.deb ]] || fail "package name $(basename "$deb")"

# Dependencies: the shared libraries, and what the programs load by name.
depends=$(dpkg-deb -f "$deb" Depends)
for pkg in libqt6widgets6 libzip4 fonts-ipafont-gothic fonts-ipafont-mincho \
    fonts-dseg fluid-soundfont-gm libfluidsynth3 libespeak-ng1; do
    [[ ", $depends," == *", $pkg"[\ ,]* ]] || fail "Depends lacks $pkg: $depends"
done

root=$tmp/root
dpkg-deb -x "$deb" "$root"

# The sound system, loaded by the program on its first sound, is installed
# where it looks; the program itself does not link the sound libraries.
[[ -f $root/usr/lib/mirutoa/MT-12-sound.so ]] || fail "no /usr/lib/mirutoa/MT-12-sound.so"
! readelf -d "$root/usr/bin/MT-12" | grep -q 'libfluidsynth' || fail "MT-12 links libfluidsynth"

# Both programs answer without a display.
got=$(env -u DISPLAY -u WAYLAND_DISPLAY "$root/usr/bin/MT-12" --version)
[[ $got == "MT-12 $version" ]] || fail "MT-12 --version said: $got"
got=$(env -u DISPLAY "$root/usr/bin/faredata" --version)
[[ $got == "faredata $version" ]] || fail "faredata --version said: $got"
env -u DISPLAY "$root/usr/bin/faredata" --help >"$tmp/help.txt"
grep -q '^       faredata gtfs FEED$' "$tmp/help.txt" || fail "faredata --help: $(cat "$tmp/help.txt")"
env -u DISPLAY "$root/usr/bin/faredata" lint --help >"$tmp/help.txt"
grep -q '^Example:' "$tmp/help.txt" || fail "faredata lint --help: $(cat "$tmp/help.txt")"

# The manual pages, compressed, and the licence terms.
for page in MT-12 faredata; do
    gzip -t "$root/usr/share/man/man1/$page.1.gz" 2>/dev/null || fail "no man page $page.1.gz"
    zcat "$root/usr/share/man/man1/$page.1.gz" | grep -q "^\.TH .* \"mirutoa $version\"" ||
        fail "man page $page names another version"
done
grep -q '^License: GPL-3.0-or-later$' "$root/usr/share/doc/mirutoa/copyright" || fail "copyright"
[[ -n $(dpkg-deb -f "$deb" Recommends | grep xdg-utils) ]] || fail "Recommends lacks xdg-utils"

# Lintian, where it is installed, finds no error (warnings are printed).
if command -v lintian >/dev/null; then
    lintian --fail-on error "$deb" >"$tmp/lintian.log" 2>&1 ||
        { cat "$tmp/lintian.log" >&2; fail "lintian"; }
    grep -v 'running with root privileges' "$tmp/lintian.log" >&2 || true
fi

# The menu entry starts the program in the installed sample data.
desktop=$root/usr/share/applications/jp.mirutoa.MT12.desktop
grep -qx 'Name=ミルトア' "$desktop" || fail "desktop entry name"
grep -qx 'Exec=MT-12' "$desktop" || fail "desktop entry command"
data=$(sed -n 's/^Path=//p' "$desktop")
[[ $data == /usr/share/mirutoa/data ]] || fail "desktop entry folder $data"
for f in 1.hy3 2.hy3 1tp.csv 2tp.csv sounds/chime1.wav; do
    [[ -f $root$data/$f ]] || fail "no $data/$f in the package"
done
for size in 16x16 32x32 48x48 256x256 scalable; do
    ls "$root/usr/share/icons/hicolor/$size/apps/jp.mirutoa.MT12."* >/dev/null || fail "icon $size"
done
if command -v desktop-file-validate >/dev/null; then
    complaints=$(desktop-file-validate "$desktop" | grep -v ': hint: ' || true)
    [[ -z $complaints ]] || fail "desktop entry: $complaints"
fi
appstreamcli validate-tree --no-net --strict "$root" >"$tmp/as.log" 2>&1 ||
    { cat "$tmp/as.log" >&2; fail "AppStream metainfo"; }

# The unpacked tool draws a board of an installed route, and the unpacked
# program starts there and keeps running until it is stopped.
# Outside a desktop session it says nothing on a normal run.
env -u XDG_RUNTIME_DIR "$root/usr/bin/faredata" render "$root$data/1.hy3" "$tmp/board.png" \
    2>"$tmp/render.err"
[[ -s $tmp/board.png ]] || fail "faredata render"
[[ ! -s $tmp/render.err ]] || fail "faredata render printed: $(cat "$tmp/render.err")"
cd "$root$data"
set +e
QT_QPA_PLATFORM=offscreen XDG_CONFIG_HOME=$tmp/config timeout 4 "$root/usr/bin/MT-12" \
    >"$tmp/run.log" 2>&1
rc=$?
set -e
[[ $rc -eq 124 ]] || { cat "$tmp/run.log" >&2; fail "MT-12 ended with $rc instead of running"; }
echo "package $(basename "$deb") installs and runs"
