#!/usr/bin/env bash
# The settings file on the real program under a virtual X server: a first
# start with no file, changes a user makes (a cell's digit settings, both
# windows moved, the late-night fare, the entry frame swapped), close with
# Yes; a second start shows everything as it was and, closed with Yes again,
# writes the same bytes. With a fourth argument "wm" the screen has a window
# manager (openbox): the console's place is its frame's.
set -euo pipefail
program=$1 xclose=$2 data=$(cd "$3" && pwd) mode=${4:-plain}

work=$(mktemp -d)
trap 'kill $app_pid $wm_pid $xvfb_pid 2>/dev/null || true; rm -rf "$work" ${installed:+"$installed"}' EXIT
app_pid= xvfb_pid= wm_pid= installed=

. "$(dirname "$0")/xsession.sh"
start_x_server "$mode"

# The program in a folder of its own: the settings file lands beside it. It
# starts in that folder, so fare data comes only from the folder the options
# name.
cp "$program" "$work/MT-12"
settings=$work/MT-12.in4
fields=$(dirname "$0")/settings_fields.py

place() { # id -> "x y"
    xwininfo -id "$1" | awk '/Absolute upper-left X/ {x=$4} /Absolute upper-left Y/ {y=$4}
        END {print x, y}'
}
click() { # x y [count]
    xdotool mousemove "$1" "$2" click --repeat "${3:-1}" --delay 80 1
    sleep 0.3
}
int_at() { # file offset bytes -> signed little-endian number
    od -An -t d"$3" -j "$2" -N "$3" --endian=little "$1" | tr -d ' '
}
count_colour() { # x y w h r g b: screen pixels near the colour
    import -window root -crop "${3}x${4}+${1}+${2}" "$work/crop.png"
    convert "$work/crop.png" -fuzz 12% -fill white -opaque "rgb($5,$6,$7)" \
        -fill black +opaque white -format '%[fx:int(mean*w*h+0.5)]' info:
}
start() { # [program]
    local exe=${1:-$work/MT-12}
    (cd "$work" && exec "$exe" >>"$work/program.log" 2>&1) &
    app_pid=$!
    board=$(wait_window 'ミルトア - 型番:MT-12') || fail "the board window did not appear"
    console=$(wait_window '集中操作盤') || fail "the console did not appear"
    sleep 1.5
}

field() { # name -> value in the settings file
    python3 "$fields" "$settings" | sed -n "s/^$1=//p"
}

# First start: no file, the defaults.
start
[ "$(place "$board")" = "0 0" ] || fail "first start: board at $(place "$board")"

# The options: the fare-data folder typed, the stop names' colour picked (and
# kept as custom colour 0), 「次は」 shown at full size, a route-set sound typed
# and the step sound played synchronously.
read -r cx cy < <(place "$console")
click $((cx + 274)) $((cy + 159))    # 設定...
dialog=$(wait_window 'オプション') || fail "the options dialog did not appear"
sleep 0.5
read -r dx dy < <(place "$dialog")
page() { click $((dx + 58)) $((dy + 31 + $1 * 54)); }
click $((dx + 350)) $((dy + 59))     # Text2(0)
xdotool type "$data"
page 3
click $((dx + 293)) $((dy + 80))     # 文字色
picker=$(wait_window '(Select Color|色を選択)') || fail "no colour dialog"
read -r px py < <(place "$picker")
click $((px + 419)) $((py + 346)) 3  # HTML
xdotool key ctrl+a
xdotool type '#00c080'
xdotool key Tab
click $((px + 122)) $((py + 346))    # Add to Custom Colors
click $((px + 392)) $((py + 381))    # OK
click $((dx + 443)) $((dy + 190))    # 「次は」表示オプション
xdotool key Down Down Return
sleep 0.3
page 4
click $((dx + 201)) $((dy + 124))    # 同期再生
click $((dx + 418)) $((dy + 32))     # 系統設定時のサウンド
xdotool type '/tmp/route-set.wav'
click $((dx + 590)) $((dy + 355))    # OK

# Fare cell 1's digit settings: 「0」 shown for 0, shifted one cell, two digits.
click 111 135 2
dialog=$(wait_window '桁設定') || fail "no digit settings dialog"
xdotool windowfocus --sync "$dialog" 2>/dev/null || true
sleep 0.2
xdotool key Down              # 0 と空欄は「0」を表示する
xdotool key Tab Up            # shift one cell
xdotool key Tab Up Up         # two digits with zeros
xdotool key Return            # OK
sleep 0.3

# The board dragged by its surface to (200, 60); the console moved to (600, 450).
xdotool mousemove 20 250 mousedown 1 sleep 0.2 mousemove 60 270 sleep 0.1 \
    mousemove 120 300 sleep 0.1 mousemove 220 310 sleep 0.2 mouseup 1
sleep 0.3
read -r cx cy < <(place "$console")
click $((cx + 260)) $((cy + 132))    # 深夜料金
click $((cx + 7)) $((cy + 60)) 2     # the keypad frame sent behind
click $((cx + 262)) $((cy + 91))     # ｽｸﾛｰﾙ速度: one page toward the slow end
click $((cx + 262)) $((cy + 91))
click $((cx + 340)) $((cy + 13))     # >>: the preview area opened
xdotool windowmove "$console" 600 450
sleep 0.5
[ "$(place "$board")" = "200 60" ] || fail "board dragged to $(place "$board")"
[ "$(place "$console")" = "600 450" ] || fail "console moved to $(place "$console")"
# The frame a window manager adds: left, right, top, bottom. The file keeps
# the frame's top left.
read -r left _ top _ < <(xprop -id "$console" _NET_FRAME_EXTENTS 2>/dev/null |
    sed -n 's/.*= *//p' | tr -d ',' | grep . || echo "0 0 0 0")
[ "$mode" != wm ] || [ "$top" -gt 0 ] || fail "the window manager gave the console no frame"
close_with_yes
[ -s "$settings" ] || fail "no settings file after Yes"
cp "$settings" "$work/first.in4"
size=$(stat -c %s "$settings")
s7=$((size - 172))   # the console's section: 22 + 8 + 68 + 2 + 72 bytes from the end
[ "$(int_at "$settings" "$s7" 2)" = 1 ] || fail "HiddenEntryFrame $(int_at "$settings" "$s7" 2)"
[ "$(int_at "$settings" $((s7 + 10)) 2)" = 1 ] || fail "late-night fare not saved"
[ "$(int_at "$settings" $((s7 + 14)) 4) $(int_at "$settings" $((s7 + 18)) 4)" = \
    "$(((600 - left) * 15)) $(((450 - top) * 15))" ] ||
    fail "console place $(int_at "$settings" $((s7 + 14)) 4)"
[ "$(int_at "$settings" $((s7 + 22)) 4) $(int_at "$settings" $((s7 + 26)) 4)" = "3000 900" ] ||
    fail "board place $(int_at "$settings" $((s7 + 22)) 4)"
for k in $(seq 0 11); do
    cell=$((size - 72 + 6 * k))
    got="$(int_at "$settings" $cell 2) $(int_at "$settings" $((cell + 2)) 2) $(int_at "$settings" $((cell + 4)) 2)"
    [ "$got" = "1 1 2" ] || fail "cell $((k + 1)) saved as $got"
done
[ "$(field FareDataFolder)" = "$data" ] || fail "fare-data folder saved as $(field FareDataFolder)"
[ "$(field StopNameForeColor)" = $((0x80c000)) ] || fail "stop-name colour $(field StopNameForeColor)"
[ "$(field CustomColours0)" = $((0x80c000)) ] || fail "custom colour 0 $(field CustomColours0)"
[ "$(field TsugiwaMode)" = 2 ] || fail "「次は」 option saved as $(field TsugiwaMode)"
[ "$(field RouteSetSound)" = /tmp/route-set.wav ] || fail "route-set sound $(field RouteSetSound)"
[ "$(field Option6_0) $(field Option6_1)" = "-1 0" ] || fail "step sound not synchronous"
[ "$(field ScrollSpeed)" -gt 1 ] || fail "scroll speed saved as $(field ScrollSpeed)"
[ "$(field PreviewOpen)" = 1 ] || fail "preview toggle saved as $(field PreviewOpen)"
echo "ok: first start's changes written ($size bytes, $mode)"

# Second start: everything as it was (the cells' settings are what the
# second save reads back from the cells).
start
[ "$(place "$board")" = "200 60" ] || fail "second start: board at $(place "$board")"
[ "$(place "$console")" = "600 450" ] || fail "second start: console at $(place "$console")"
width=$(xwininfo -id "$console" | awk '/Width:/ {print $2}')
[ "$width" -gt 500 ] || fail "second start: the console is $width wide, the preview area closed"
# The digit lists are in front (their white boxes), not the keypad.
white=$(count_colour 602 452 133 170 255 255 255)
[ "$white" -gt 1500 ] || fail "second start: the digit lists are not in front ($white white pixels)"
close_with_yes
cmp "$work/first.in4" "$settings" || fail "the second save differs from the first"
echo "ok: a restart keeps every setting, byte for byte ($mode)"

# Third start: the keypad brought to the front again, route 1 from section 1
# reset: the fares come from the restored folder, the strip shows the stop in
# the restored colour and the cells their restored digit settings.
start
read -r cx cy < <(place "$console")
click $((cx + 112)) $((cy + 106)) 2  # the list frame sent behind
click $((cx + 68)) $((cy + 130))     # 系統
click $((cx + 38)) $((cy + 104))     # 1
click $((cx + 98)) $((cy + 130))     # 区間
click $((cx + 38)) $((cy + 104))     # 1
click $((cx + 68)) $((cy + 160))     # リセット
sleep 4.5
dots=$(count_colour 280 78 432 56 0 192 128)
[ "$dots" -gt 200 ] || fail "third start: the stop name shows $dots dots in the restored colour"
lit=$(count_colour 288 180 376 84 248 210 114)
[ "$lit" -gt 1500 ] || fail "third start: $lit lit pixels; the cells' 「00」 for 0 is lost"
close_with_yes
echo "ok: a reset after the restart uses the restored folder, colour and cells ($mode)"
# An installed program run by root: its settings go to root's configuration
# folder; a stale file beside it is neither read nor written.
if [ "$(id -u)" = 0 ] && [ "$mode" = plain ]; then
    installed=$(mktemp -d /opt/mt-e2e.XXXXXX)
    cp "$program" "$installed/MT-12"
    cp "$work/first.in4" "$installed/MT-12.in4" # the board at (200, 60)
    HOME=$work/root-home XDG_CONFIG_HOME= start "$installed/MT-12"
    [ "$(place "$board")" != "200 60" ] || fail "installed: the stale file beside it was read"
    close_with_yes
    [ -s "$work/root-home/.config/MT-12/MT-12.in4" ] || fail "installed: nothing in root's folder"
    cmp "$work/first.in4" "$installed/MT-12.in4" || fail "installed: the file beside it changed"
    [ "$(ls -A "$installed" | tr '\n' ' ')" = "MT-12 MT-12.in4 " ] ||
        fail "installed: wrote beside itself: $(ls -A "$installed")"
    echo "ok: an installed program run by root keeps its settings in root's folder"
fi
echo "1 passed, 0 failed"
