#!/usr/bin/env bash
# Starts the real program on a virtual screen of 1280 x 800 and checks what a
# user sees: the board at the top left, the console at the bottom right, the
# exit question answered No (still running) and Yes (ended).
set -euo pipefail
program=$1 xclose=$2 data=$3

work=$(mktemp -d)
trap 'kill $app_pid $xvfb_pid 2>/dev/null || true; rm -rf "$work"' EXIT
app_pid= xvfb_pid=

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

cd "$data"
"$program" >"$work/program.log" 2>&1 &
app_pid=$!

board=$(wait_window 'ミルトア - 型番:MT-12') || fail "the board window did not appear"
console=$(wait_window '集中操作盤') || fail "the console did not appear"
sleep 0.5
read -r x y w h < <(geometry "$board")
[ "$x $y $w $h" = "0 0 529 282" ] || fail "board at $x,$y size ${w}x$h"
read -r x y w h < <(geometry "$console")
[ "$w $h" = "353 173" ] || fail "console size ${w}x$h"
[ $((x + w)) -eq 1280 ] && [ $((y + h)) -eq 800 ] || fail "console at $x,$y"
echo "ok: placement"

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
echo "1 passed, 0 failed"
