#!/usr/bin/env bash
# Starts the real program on a virtual screen of 1280 x 800 and checks what a
# user sees: the board at the top left, the console at the bottom right, the
# options dialog opened, its pages switched and left with OK, the exit
# question answered No (still running) and Yes (ended).
# With a fourth argument "wm" the screen has a window manager (openbox), the
# console's frame must end on the screen's corner, and the route steps are
# left out.
set -euo pipefail
program=$1 xclose=$2 data=$3 mode=${4:-plain}

work=$(mktemp -d)
trap 'kill $app_pid $wm_pid $xvfb_pid 2>/dev/null || true; rm -rf "$work"' EXIT
app_pid= xvfb_pid= wm_pid=

exec 3<> "$work/displayfd"
Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 50); do
    display=$(head -n1 "$work/displayfd" 2>/dev/null || true)
    [ -n "$display" ] && break
    sleep 0.1
done
export DISPLAY=:$display QT_QPA_PLATFORM=xcb
unset WAYLAND_DISPLAY
if [ "$mode" = wm ]; then
    openbox --sm-disable >"$work/wm.log" 2>&1 &
    wm_pid=$!
    sleep 0.5
fi

fail() { echo "FAIL: $*"; exit 1; }
wait_window() { # title -> window id
    local id
    for _ in $(seq 100); do
        id=$(xdotool search --name "^$1\$" 2>/dev/null | head -n1 || true)
        [ -n "$id" ] && { echo "$id"; return 0; }
        sleep 0.1
    done
    return 1
}
geometry() { # id -> "x y w h"
    xwininfo -id "$1" | awk '/Absolute upper-left X/ {x=$4} /Absolute upper-left Y/ {y=$4}
        /Width:/ {w=$2} /Height:/ {h=$2} END {print x, y, w, h}'
}

# A copy of the program in the scratch folder: its settings file lands beside
# it, never in the build tree.
cp "$program" "$work/MT-12"
program=$work/MT-12
cd "$data"
"$program" >"$work/program.log" 2>&1 &
app_pid=$!

board=$(wait_window 'ミルトア - 型番:MT-12') || fail "the board window did not appear"
console=$(wait_window '集中操作盤') || fail "the console did not appear"
sleep 1.5
read -r x y w h < <(geometry "$board")
[ "$x $y $w $h" = "0 0 529 282" ] || fail "board at $x,$y size ${w}x$h"
read -r x y w h < <(geometry "$console")
[ "$w $h" = "353 173" ] || fail "console size ${w}x$h"
# The frame a window manager adds: left, right, top, bottom.
read -r _ right _ bottom < <(xprop -id "$console" _NET_FRAME_EXTENTS 2>/dev/null |
    sed -n 's/.*= *//p' | tr -d ',' | grep . || echo "0 0 0 0")
[ $((x + w + right)) -eq 1280 ] && [ $((y + h + bottom)) -eq 800 ] ||
    fail "console at $x,$y with frame extents right $right bottom $bottom"
[ "$mode" != wm ] || [ "$bottom" -gt 0 ] || fail "the window manager gave the console no frame"
echo "ok: placement ($mode)"

# Pixels of the screen near a colour, in a rectangle: x y w h r g b.
count_colour() {
    import -window root -crop "${3}x${4}+${1}+${2}" "$work/crop.png"
    convert "$work/crop.png" -fuzz 12% -fill white -opaque "rgb($5,$6,$7)" \
        -fill black +opaque white -format '%[fx:int(mean*w*h+0.5)]' info:
}
click() { # x y, relative to the console
    xdotool mousemove $((cx + $1)) $((cy + $2)) click 1
    sleep 0.3
}

if [ "$mode" != wm ]; then
# Route 1 from section 1 on the keypad, then リセット: the lamp test lights
# every segment for three seconds, then the first stop stands on the strip.
read -r cx cy _ _ < <(geometry "$console")
click 68 130   # 系統
click 38 104   # 1
click 98 130   # 区間
click 38 104   # 1
click 68 160   # リセット
sleep 1
lit=$(count_colour 88 120 376 84 248 210 114)
[ "$lit" -gt 3000 ] || fail "lamp test: only $lit lit pixels in the fare cells"; echo "lamp test: $lit lit pixels"
sleep 3
lit=$(count_colour 88 120 376 84 248 210 114)
[ "$lit" -lt 400 ] || fail "first stop: $lit lit pixels, the fares there are all 0"
dots=$(count_colour 80 18 432 56 255 255 0)
[ "$dots" -gt 200 ] || fail "first stop: the stop name shows only $dots dots"
echo "ok: reset with the lamp test"

# データ送り three times: fares appear.
for _ in 1 2 3; do click 205 54; done
sleep 0.5
lit=$(count_colour 88 120 376 84 248 210 114)
[ "$lit" -gt 200 ] || fail "after three steps only $lit lit pixels"
echo "ok: stepping shows fares"
fi

# 設定...: the options dialog, modal over the console; its page buttons bring
# each page to the front (page 1 has the yellow note bar); OK leaves it and
# the console takes clicks again.
read -r cx cy _ _ < <(geometry "$console")
click 274 159
dialog=$(wait_window 'オプション') || fail "the options dialog did not appear"
sleep 0.5
read -r dx dy dw dh < <(geometry "$dialog")
[ "$dw $dh" = "638 374" ] || fail "options dialog size ${dw}x$dh"
page() { xdotool mousemove $((dx + 58)) $((dy + 31 + $1 * 54)) click 1; sleep 0.3; }
yellow=$(count_colour $((dx + 120)) $((dy + 260)) 510 70 255 255 0)
[ "$yellow" -lt 100 ] || fail "the yellow note shows on page 0"
page 1
yellow=$(count_colour $((dx + 120)) $((dy + 260)) 510 70 255 255 0)
[ "$yellow" -gt 5000 ] || fail "page 1 shows no yellow note ($yellow)"
for i in 2 3 4 5 0; do page $i; done
yellow=$(count_colour $((dx + 120)) $((dy + 260)) 510 70 255 255 0)
[ "$yellow" -lt 100 ] || fail "page 0 is not in front again"
xdotool mousemove $((dx + 590)) $((dy + 355)) click 1   # OK
sleep 0.5
xdotool search --onlyvisible --name '^オプション$' >/dev/null && fail "the dialog stays after OK"
if [ "$mode" != wm ]; then
    click 159 54   # データ戻し: the console is enabled again
    sleep 0.3
    lit_back=$(count_colour 88 120 376 84 248 210 114)
    [ "$lit_back" -lt "$lit" ] || fail "データ戻し after OK did not step back ($lit_back, before $lit)"
fi
echo "ok: options dialog pages and OK ($mode)"

# A close request the window manager sends to the dialog anyway counts as OK:
# the dialog goes and the console is usable again (its exit question comes).
click 274 159
wait_window 'オプション' >/dev/null || fail "the options dialog did not open again"
sleep 0.3
"$xclose" 'オプション' || fail "no options dialog to close"
sleep 0.5
xdotool search --onlyvisible --name '^オプション$' >/dev/null && fail "the dialog stays after a close request"
echo "ok: a close request leaves the dialog like OK"

ask_and_answer() { # key
    "$xclose" '集中操作盤' || fail "no console to close"
    box=$(wait_window 'ミルトアの終了確認') || fail "no exit question"
    xdotool windowfocus --sync "$box" 2>/dev/null || true
    sleep 0.2
    xdotool key --clearmodifiers "$1"
}

ask_and_answer n
sleep 1
kill -0 "$app_pid" 2>/dev/null || fail "the program ended after No"
xdotool search --name '^集中操作盤$' >/dev/null || fail "the console went away after No"
echo "ok: No keeps it running"

ask_and_answer y
for _ in $(seq 50); do
    kill -0 "$app_pid" 2>/dev/null || break
    sleep 0.1
done
if kill -0 "$app_pid" 2>/dev/null; then fail "the program still runs after Yes"; fi
wait "$app_pid" || fail "the program exited with an error"
app_pid=
echo "ok: Yes ends it"
[ -s "$work/MT-12.in4" ] || fail "no settings file beside the program after Yes"
echo "ok: settings written ($(stat -c %s "$work/MT-12.in4") bytes)"
echo "1 passed, 0 failed"
