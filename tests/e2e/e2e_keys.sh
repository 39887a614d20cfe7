#!/usr/bin/env bash
# The real program worked from the keyboard alone, and the options dialog and
# the window places under a window manager.
# Without a window manager: the route entry, a reset and two steps by keys
# (xdotool key), a key pressed during the lamp test served after it.
# With a fourth argument "wm" (openbox): the options dialog offers neither
# minimise nor maximise, comes straight back when minimised anyway, and a
# close request leaves it as OK; Return on its focused OK presses it; a
# console stored off every screen and a board stored with 5 x 5 pixels on the
# screen come back wholly on it, frame included.
set -euo pipefail
program=$1 xclose=$2 data=$3 mode=${4:-plain}

work=$(mktemp -d)
trap 'kill $app_pid $wm_pid $xvfb_pid 2>/dev/null || true; rm -rf "$work"' EXIT
app_pid= xvfb_pid= wm_pid=

. "$(dirname "$0")/xsession.sh"
start_x_server "$mode"

cp "$program" "$work/MT-12"
settings=$work/MT-12.in4

count_colour() { # x y w h r g b: screen pixels near the colour
    import -window root -crop "${3}x${4}+${1}+${2}" "$work/crop.png"
    convert "$work/crop.png" -fuzz 12% -fill white -opaque "rgb($5,$6,$7)" \
        -fill black +opaque white -format '%[fx:int(mean*w*h+0.5)]' info:
}
start() {
    (cd "$data" && exec "$work/MT-12" >>"$work/program.log" 2>&1) &
    app_pid=$!
    board=$(wait_window 'ミルトア - 型番:MT-12') || fail "the board window did not appear"
    console=$(wait_window '集中操作盤') || fail "the console did not appear"
    sleep 1.5
}
keys() { # the keys go to the console
    xdotool windowfocus --sync "$console" 2>/dev/null || true
    xdotool key --delay 120 "$@"
    sleep 0.3
}
# The frame a window manager adds: left, right, top, bottom.
extents() {
    xprop -id "$1" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/.*= *//p' | tr -d ',' | grep . ||
        echo "0 0 0 0"
}

start

if [ "$mode" != wm ]; then
read -r cx cy _ _ < <(geometry "$console")
section() { count_colour $((cx + 88)) $((cy + 6)) 42 26 255 128 0; }
strip() { import -window root -crop 432x56+80+18 "$work/strip.png"; md5sum <"$work/strip.png"; }
# 系統 1, 区間 1 on the main row and the keypad's own keys.
keys k 1 s KP_1
one=$(section)
[ "$one" -gt 10 ] || fail "the keys typed no section digit"
keys Return
# The lamp test: a digit typed during it is served once it is over.
for _ in $(seq 30); do
    lit=$(count_colour 88 120 376 84 248 210 114)
    [ "$lit" -gt 3000 ] && break
    sleep 0.1
done
[ "$lit" -gt 3000 ] || fail "Return started no lamp test ($lit lit pixels)"
xdotool key 2
sleep 0.5
during=$(section)
sleep 3
[ "$during" -eq "$one" ] || fail "a key typed during the lamp test was served during it"
[ "$(section)" -gt "$one" ] || fail "the key typed during the lamp test was not served after it"
first=$(count_colour 88 120 376 84 248 210 114)
[ "$first" -lt 400 ] || fail "first stop: $first lit pixels, the fares there are all 0"
dots=$(count_colour 80 18 432 56 255 255 0)
[ "$dots" -gt 200 ] || fail "first stop: the stop name shows only $dots dots"
at1=$(strip)
keys Right
at2=$(strip)
[ "$at2" != "$at1" ] || fail "→ did not step to the next stop"
keys Next   # Page Down
at3=$(strip)
[ "$at3" != "$at2" ] || fail "Page Down did not step to the next stop"
keys Prior  # Page Up
[ "$(strip)" = "$at2" ] || fail "Page Up did not step back"
keys Next Right
lit=$(count_colour 88 120 376 84 248 210 114)
[ "$lit" -gt 200 ] || fail "after three steps by keys only $lit lit pixels"
echo "ok: a reset and steps by keys alone"
close_with_yes Return
exit 0
fi

# The options dialog under the window manager: opened by its key.
keys o
dialog=$(wait_window 'オプション' 50) || fail "O opened no options dialog"
sleep 0.5
actions=$(xprop -id "$dialog" _NET_WM_ALLOWED_ACTIONS)
case "$actions" in *MAXIMIZE*) fail "the dialog may be maximised: $actions" ;; esac
read -r _ functions decorations _ < <(xprop -id "$dialog" _MOTIF_WM_HINTS |
    sed -n 's/.*= *//p' | tr -d ',')
[ $((functions & 0x18)) -eq 0 ] && [ $((decorations & 0x60)) -eq 0 ] && [ $((decorations)) -ne 0 ] ||
    fail "the dialog's Motif hints offer more: functions $functions, decorations $decorations"
read -r x y _ _ < <(geometry "$dialog")
xdotool windowminimize "$dialog"
sleep 1
xprop -id "$dialog" WM_STATE | grep -q 'window state: Normal' || fail "the dialog stayed minimised"
xwininfo -id "$dialog" | grep -q 'IsViewable' || fail "the dialog is not shown after minimising"
read -r x2 y2 _ _ < <(geometry "$dialog")
[ "$x2 $y2" = "$x $y" ] || fail "the dialog came back at $x2,$y2, not at $x,$y"
echo "ok: the options dialog has no minimise or maximise and comes straight back"
# Tab to OK (past the page buttons and page 0), then Return.
xdotool windowfocus --sync "$dialog" 2>/dev/null || true
xdotool key --delay 60 Tab Return
sleep 0.5
if xdotool search --onlyvisible --name '^オプション$' >/dev/null; then
    # OK comes after the page buttons: one Tab more from wherever the focus stood.
    xdotool key --delay 60 Tab Return
    sleep 0.5
fi
xdotool search --onlyvisible --name '^オプション$' >/dev/null && fail "Return on OK left the dialog up"
keys o
wait_window 'オプション' 50 >/dev/null || fail "the dialog did not open again"
sleep 0.3
xdotool key alt+F4
sleep 0.5
xdotool search --onlyvisible --name '^オプション$' >/dev/null && fail "Alt+F4 left the dialog up"
echo "ok: Return on OK and Alt+F4 leave the dialog"

# Places stored half off the screen: the console wholly below and left of it,
# the board with 5 x 5 pixels left on it (1275, 795).
close_with_yes Return
python3 - "$settings" <<'PY'
import struct, sys
path = sys.argv[1]
data = bytearray(open(path, 'rb').read())
s7 = len(data) - 172
struct.pack_into('<iiii', data, s7 + 14, -900 * 15, 2000 * 15, 1275 * 15, 795 * 15)
open(path, 'wb').write(data)
PY
start
sleep 2
read -r x y w h < <(geometry "$console")
read -r left right top bottom < <(extents "$console")
[ "$top" -gt 0 ] || fail "the window manager gave the console no frame"
[ $((x - left)) -ge 0 ] && [ $((y - top)) -ge 0 ] &&
    [ $((x + w + right)) -le 1280 ] && [ $((y + h + bottom)) -le 800 ] ||
    fail "console at $x,$y ${w}x$h, frame $left $right $top $bottom: not wholly on the screen"
read -r x y w h < <(geometry "$board")
[ "$x" -ge 0 ] && [ "$y" -ge 0 ] && [ $((x + w)) -le 1280 ] && [ $((y + h)) -le 800 ] ||
    fail "board at $x,$y ${w}x$h: not wholly on the screen"
echo "ok: places half off the screen come back wholly on it"
close_with_yes Return
