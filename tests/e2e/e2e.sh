#!/usr/bin/env bash
# Starts the real program on a virtual screen of 1280 x 800 and checks what a
# user sees: the board at the top left, the console at the bottom right, a
# reset with its lamp test timed on the screen and a key pressed during it,
# stepping, a refused route's message box read off the screen, the options
# dialog opened, its pages switched and left with OK, the ticket preview
# opened with the sample bar-code plug-in and read back, the exit
# question answered No (still running) and Yes (ended); started without
# XDG_RUNTIME_DIR, the program says nothing on the way.
# With a fourth argument "wm" the screen has a window manager (openbox), the
# console's frame must end on the screen's corner, the console offers no
# maximise and comes straight back when minimised, the options dialog and
# the exit question are kept in reach (tests/e2e/xsession.sh), and the route
# steps are left out; the other modal dialogs are in e2e_dialogs.sh.
set -euo pipefail
program=$1 xclose=$2 data=$3 mode=${4:-plain}
xlit=$(dirname "$xclose")/xlit

work=$(mktemp -d)
trap 'kill $app_pid $wm_pid $xvfb_pid 2>/dev/null || true; rm -rf "$work"' EXIT
app_pid= xvfb_pid= wm_pid=

. "$(dirname "$0")/xsession.sh"
start_x_server "$mode"


# A copy of the program in the scratch folder: its settings file lands beside
# it, never in the build tree.
cp "$program" "$work/MT-12"
program=$work/MT-12
cd "$data"
# As under a CI runner or a root shell on a virtual screen: no desktop session.
env -u XDG_RUNTIME_DIR "$program" >"$work/program.log" 2>&1 &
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

if [ "$mode" = wm ]; then
# The console is the only way to drive and to end the program: no maximise
# is offered, and minimised it comes straight back where it stood.
actions=$(xprop -id "$console" _NET_WM_ALLOWED_ACTIONS)
case "$actions" in *MAXIMIZE*) fail "the console may be maximised: $actions" ;; esac
# What any window manager reads: the Motif hints name neither a maximise nor a
# minimise function or box, and the size hints allow one size only.
read -r _ functions decorations _ < <(xprop -id "$console" _MOTIF_WM_HINTS |
    sed -n 's/.*= *//p' | tr -d ',')
[ $((functions & 0x18)) -eq 0 ] && [ $((decorations & 0x60)) -eq 0 ] ||
    fail "the console's Motif hints offer more: functions $functions, decorations $decorations"
sizes=$(xprop -id "$console" WM_NORMAL_HINTS)
grep -q 'minimum size: 353 by 173' <<<"$sizes" && grep -q 'maximum size: 353 by 173' <<<"$sizes" ||
    fail "the console's size hints allow other sizes: $sizes"
xdotool windowminimize "$console"
sleep 1
xprop -id "$console" WM_STATE | grep -q 'window state: Normal' ||
    fail "the console stayed minimised"
xwininfo -id "$console" | grep -q 'IsViewable' || fail "the console is not shown after minimising"
read -r x2 y2 _ _ < <(geometry "$console")
[ "$x2 $y2" = "$x $y" ] || fail "the console came back at $x2,$y2, not at $x,$y"
echo "ok: no maximise, minimised the console comes straight back"
fi

if [ "$mode" != wm ]; then
# Route 1 from section 1 on the keypad, then リセット: the lamp test lights
# every segment for three seconds, timed on the screen; a key pressed during
# it is served once it is over (and at once, the mouse left still); then the
# first stop stands on the strip. The reset is clicked 200 ms into a second of
# the steady clock, where a coarse timer of three seconds fires 150 ms early.
read -r cx cy _ _ < <(geometry "$console")
section() { count_colour $((cx + 88)) $((cy + 6)) 42 26 255 128 0; }
click 68 130   # 系統
click 38 104   # 1
click 98 130   # 区間
click 38 104   # 1
one=$(section)
[ "$one" -gt 10 ] || fail "the section display shows no digit"
xdotool mousemove $((cx + 68)) $((cy + 160)) # リセット, clicked by the watch
"$xlit" 88 120 376 84 248 210 114 3000 400 15000 200 >"$work/lit" &
watch_pid=$!
for _ in $(seq 30); do
    lit=$(count_colour 88 120 376 84 248 210 114)
    [ "$lit" -gt 3000 ] && break
    sleep 0.1
done
[ "$lit" -gt 3000 ] || fail "lamp test: only $lit lit pixels in the fare cells"; echo "lamp test: $lit lit pixels"
xdotool mousemove $((cx + 68)) $((cy + 104)) click 1 # 2, during the lamp test
sleep 0.5
during=$(section)
# Judged only while the lamp test still stands (the watch still runs).
if kill -0 "$watch_pid" 2>/dev/null; then
    [ "$during" -eq "$one" ] || fail "a key pressed during the lamp test was served during it"
else
    echo "note: the lamp test was over before the display was read"
fi
wait "$watch_pid" || fail "the lamp test did not end within 15 s"
ms=$(cat "$work/lit")
# The three seconds, read off the screen by another process, which a busy
# machine may hold up for some tens of milliseconds at either end (a coarse
# timer cuts 150 ms here); well under twice that (no second wait).
[ "$ms" -ge 2950 ] && [ "$ms" -lt 5000 ] || fail "the lamp test stood $ms ms"
echo "lamp test: lit for $ms ms"
sleep 0.3
[ "$(section)" -gt "$one" ] || fail "the key pressed during the lamp test was not served after it"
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
if [ "$mode" = wm ]; then
    # Minimised or sent away, it comes back above the console it holds disabled.
    kept_in_reach "$dialog" "the options dialog"
    read -r dx dy _ _ < <(geometry "$dialog")
fi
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

if [ "$mode" != wm ]; then
# ">>" widens the console onto the ticket preview; on page 5 the preview is
# switched on and the sample bar-code plug-in chosen in the file dialog; the
# next データ送り draws the stop's ticket, whose bar code reads back.
read -r cx cy _ _ < <(geometry "$console")
click 340 13   # Check4 ">>"
sleep 0.5
read -r cx cy cw _ < <(geometry "$console")
[ "$cw" = 594 ] || fail "the wide console is $cw wide"
[ $((cx + cw)) -le 1280 ] || fail "the wide console reaches past the screen ($cx + $cw)"
click 274 159
dialog=$(wait_window 'オプション') || fail "the options dialog did not open for the preview"
sleep 0.3
read -r dx dy _ _ < <(geometry "$dialog")
page 5
xdotool mousemove $((dx + 135)) $((dy + 33)) click 1   # chkUseSeiriPrev
sleep 0.3
xdotool mousemove $((dx + 570)) $((dy + 94)) click 1   # "..."
picker=$(wait_window 'プラグインの選択') || fail "no plug-in file dialog"
xdotool windowfocus --sync "$picker" 2>/dev/null || true
sleep 0.3
xdotool type --delay 10 "plugins/barcode.4SP"
xdotool key Return
sleep 0.5
xdotool mousemove $((dx + 590)) $((dy + 355)) click 1   # OK
sleep 0.5
click 205 54   # データ送り
sleep 0.5
ink=$(count_colour $((cx + 361)) $((cy + 26)) 220 93 0 0 0)
[ "$ink" -gt 1500 ] || fail "the ticket preview shows only $ink black pixels"
if command -v zbarimg >/dev/null; then
    import -window root -crop "220x93+$((cx + 361))+$((cy + 26))" "$work/ticket.png"
    code=$(zbarimg -q "$work/ticket.png" 2>/dev/null || true)
    [ "$code" = "Codabar:A0010002A" ] || fail "the ticket's bar code reads '$code'"
fi
echo "ok: the ticket preview draws the stop's ticket"
fi

# A close request the window manager sends to the dialog anyway counts as OK:
# the dialog goes and the console is usable again (its exit question comes).
click 274 159
wait_window 'オプション' >/dev/null || fail "the options dialog did not open again"
sleep 0.3
"$xclose" 'オプション' || fail "no options dialog to close"
sleep 0.5
xdotool search --onlyvisible --name '^オプション$' >/dev/null && fail "the dialog stays after a close request"
echo "ok: a close request leaves the dialog like OK"

if [ "$mode" != wm ]; then
# A route without a fare file: the reset refuses it with its message box,
# read off the screen; OK closes it and the board stays as it was.
read -r cx cy _ _ < <(geometry "$console")
lit=$(count_colour 88 120 376 84 248 210 114)
click 68 130   # 系統
click 97 52    # 9
click 97 52    # 9
click 68 160   # リセット
box=$(wait_window 'ミルトア') || fail "no message box for a route without fare data"
sleep 0.3
import -window "$box" "$work/box.png"
convert "$work/box.png" -scale 400% -colorspace Gray "$work/box4.png"
text=$(OMP_THREAD_LIMIT=1 tesseract "$work/box4.png" - -l jpn --psm 6 2>/dev/null | tr -d ' \n')
case "$text" in
*指定した*データがありません*) ;;
*) fail "the refusal box reads \"$text\"" ;;
esac
xdotool windowfocus --sync "$box" 2>/dev/null || true
xdotool key --clearmodifiers Return
sleep 0.5
! xdotool search --name '^ミルトア$' >/dev/null 2>&1 || fail "OK did not close the refusal box"
[ "$(count_colour 88 120 376 84 248 210 114)" -eq "$lit" ] || fail "the refused reset changed the fares"
echo "ok: a route without data is refused with its message"
fi

ask_and_answer() { # key
    "$xclose" '集中操作盤' || fail "no console to close"
    box=$(wait_window 'ミルトアの終了確認') || fail "no exit question"
    if [ "$mode" = wm ] && [ "$1" = n ]; then
        kept_in_reach "$box" "the exit question"
    fi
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
expect_program_end
echo "ok: Yes ends it"
[ -s "$work/MT-12.in4" ] || fail "no settings file beside the program after Yes"
echo "ok: settings written ($(stat -c %s "$work/MT-12.in4") bytes)"
if grep -q 'XDG_RUNTIME_DIR' "$work/program.log"; then
    cat "$work/program.log"
    fail "the program's output speaks of XDG_RUNTIME_DIR"
fi
echo "ok: nothing said about XDG_RUNTIME_DIR"
echo "1 passed, 0 failed"
