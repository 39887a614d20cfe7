#!/usr/bin/env bash
# Feeds damaged and hostile files to the running program: each reset must be
# answered within a few seconds (a box, or the lamp test and the first stop),
# the program must stay alive, and its memory must come back near where it
# started.
set -euo pipefail
program=$1 xclose=$2 data=$3 make_files=$4

work=$(mktemp -d)
trap 'kill $app_pid $xvfb_pid 2>/dev/null || true; rm -rf "$work"' EXIT
app_pid= xvfb_pid=

. "$(dirname "$0")/../e2e/xsession.sh"
start_x_server

now_ms() { date +%s%3N; }
rss_mb() { awk '/VmRSS/ {print int($2 / 1024)}' "/proc/$app_pid/status"; }
alive() { kill -0 "$app_pid" 2>/dev/null || fail "the program ended ($1)"; }

# The program runs in a folder of its own with the sample data and the
# hostile files beside it.
mkdir "$work/run"
cp -r "$data"/. "$work/run/"
python3 "$make_files" "$work/run"
# A copy of the program beside them: its settings file lands there, never in
# the build tree.
cp "$program" "$work/run/MT-12"
program=$work/run/MT-12
cd "$work/run"
"$program" >"$work/program.log" 2>&1 &
app_pid=$!
# A loaded machine (the suite runs in parallel) may take a while to start it.
wait_window 'ミルトア - 型番:MT-12' 300 >/dev/null || fail "the board window did not appear"
console=$(wait_window '集中操作盤') || fail "the console did not appear"
sleep 1.5
read -r cx cy _ _ < <(geometry "$console")

click() { xdotool mousemove $((cx + $1)) $((cy + $2)) click 1; sleep 0.15; }
key_at() { # digit -> "x y" on the console's keypad
    case $1 in
    7) echo 38 52 ;; 8) echo 68 52 ;; 9) echo 98 52 ;;
    4) echo 38 78 ;; 5) echo 68 78 ;; 6) echo 98 78 ;;
    1) echo 38 104 ;; 2) echo 68 104 ;; 3) echo 98 104 ;;
    0) echo 38 130 ;;
    esac
}
enter_route() { # route digits, section 1
    click 68 130 # 系統
    local d
    for d in $(echo "$1" | grep -o .); do
        # shellcheck disable=SC2046
        click $(key_at "$d")
    done
    click 98 130 # 区間
    click 38 104 # 1
}
start_rss=$(rss_mb)
echo "memory at start: $start_rss MB"

# A reset whose answer is a box: the box must come within 10 s; it is
# closed with Return and the program must still run.
expect_box() { # route what
    enter_route "$1"
    local t0 box
    t0=$(now_ms)
    click 68 160 # リセット
    box=$(wait_window 'ミルトア' 100) || fail "$2: no box within 10 s"
    echo "ok: $2: answered in $(($(now_ms) - t0)) ms"
    xdotool windowfocus --sync "$box" 2>/dev/null || true
    xdotool key --clearmodifiers Return 2>/dev/null || true
    for _ in $(seq 50); do
        xdotool search --name '^ミルトア$' >/dev/null 2>&1 || break
        sleep 0.1
    done
    alive "$2"
}

expect_box 21 "300,000 blank lines in the list"
expect_box 22 "a list that is a link to /dev/zero"
expect_box 23 "a fare file that is a FIFO"
expect_box 24 "301 rows of 65,535-byte invalid names"
expect_box 25 "16 MB of empty list lines"
expect_box 27 "a one-byte fare file"
rss=$(rss_mb)
echo "memory after the refusals: $rss MB"
[ "$rss" -lt $((start_rss + 80)) ] || fail "memory grew from $start_rss MB to $rss MB"

# Three names of 32,767 kanji: accepted; the strip's picture stays small.
enter_route 26
t0=$(now_ms)
click 68 160
sleep 4.5 # the lamp test lasts three seconds
alive "names of 32,767 kanji"
xdotool search --name '^ミルトア$' >/dev/null 2>&1 && fail "names of 32,767 kanji: a box came"
rss=$(rss_mb)
echo "ok: names of 32,767 kanji: shown, memory $rss MB"
[ "$rss" -lt $((start_rss + 80)) ] || fail "memory grew from $start_rss MB to $rss MB"

# 301 names of 32,766 kanji: what the reset gets ready for the strip is
# bounded by what the strip draws.
enter_route 28
click 68 160
sleep 4.5
alive "301 names of 32,766 kanji"
xdotool search --name '^ミルトア$' >/dev/null 2>&1 && fail "301 names of 32,766 kanji: a box came"
rss=$(rss_mb)
hwm=$(awk '/VmHWM/ {print int($2 / 1024)}' "/proc/$app_pid/status")
echo "ok: 301 names of 32,766 kanji: shown, memory $rss MB, peak $hwm MB"
[ "$rss" -lt $((start_rss + 120)) ] || fail "memory grew from $start_rss MB to $rss MB"
[ "$hwm" -lt $((start_rss + 400)) ] || fail "memory peaked at $hwm MB"

"$xclose" '集中操作盤' || fail "no console to close"
box=$(wait_window 'ミルトアの終了確認') || fail "no exit question"
xdotool windowfocus --sync "$box" 2>/dev/null || true
xdotool key --clearmodifiers y
for _ in $(seq 50); do
    kill -0 "$app_pid" 2>/dev/null || break
    sleep 0.1
done
kill -0 "$app_pid" 2>/dev/null && fail "the program still runs after Yes"
wait "$app_pid" || fail "the program exited with an error"
app_pid=
echo "ok: ends cleanly"
