#!/usr/bin/env bash
# Every modal dialog met from the board and the console stays in reach under
# a window manager (openbox): the digit settings (a double click on a fare
# cell), the speech settings (the tape's 調整 once route 1 is set), the
# version box, and over the options dialog its folder picker,
# plug-in picker and colour dialog. Each offers no minimise or maximise box,
# comes straight back when minimised and comes back from another desktop
# (kept_in_reach, tests/e2e/xsession.sh), and Escape leaves it. Where Qt's
# desktop theme for GTK is installed the program runs with it, as on a
# desktop whose theme offers its own file and colour dialogs: the program
# still shows Qt's own, which it can watch.
set -euo pipefail
program=$1 xclose=$2 data=$3

work=$(mktemp -d)
trap 'kill $app_pid $wm_pid $xvfb_pid 2>/dev/null || true; rm -rf "$work"' EXIT
app_pid= xvfb_pid= wm_pid=

. "$(dirname "$0")/xsession.sh"
start_x_server wm

cp "$program" "$work/MT-12"
theme=
if compgen -G '/usr/lib/*/qt6/plugins/platformthemes/libqgtk3.so' >/dev/null; then
    theme=gtk3
else
    echo "note: no GTK desktop theme for Qt; the dialogs are checked with Qt's own"
fi
(cd "$data" && QT_QPA_PLATFORMTHEME=$theme exec "$work/MT-12" >"$work/program.log" 2>&1) &
app_pid=$!
board=$(wait_window 'ミルトア - 型番:MT-12') || fail "the board window did not appear"
console=$(wait_window '集中操作盤') || fail "the console did not appear"
sleep 1.5

# The shown window of that title (a desktop dialog would stand beside a
# hidden one of Qt's).
wait_shown() { # title -> window id
    local id
    for _ in $(seq 50); do
        id=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n1 || true)
        [ -n "$id" ] && { echo "$id"; return 0; }
        sleep 0.1
    done
    return 1
}
escape_from() { # id title what
    xdotool windowfocus --sync "$1" 2>/dev/null || true
    sleep 0.2
    xdotool key --clearmodifiers Escape
    for _ in $(seq 20); do
        xdotool search --onlyvisible --name "^$2\$" >/dev/null 2>&1 || return 0
        sleep 0.1
    done
    fail "Escape left $3 up"
}
check_dialog() { # title what
    local id
    id=$(wait_shown "$1") || fail "no $2"
    sleep 0.3
    kept_in_reach "$id" "$2"
    escape_from "$id" "$1" "$2"
}

# The digit settings hold the board and the console disabled until left.
read -r bx by _ _ < <(geometry "$board")
xdotool mousemove $((bx + 120)) $((by + 135)) click --repeat 2 --delay 80 1
check_dialog '桁設定' "the digit settings"

# Route 1 from section 1 by keys, then リセット: its announcement list
# enables the tape's buttons once the lamp test is over.
read -r cx cy _ _ < <(geometry "$console")
xdotool windowfocus --sync "$console" 2>/dev/null || true
xdotool key --delay 120 k 1 s KP_1 Return
sleep 4
xdotool mousemove $((cx + 202)) $((cy + 155)) click 1   # 調整
check_dialog '音声の調節' "the speech settings"

xdotool mousemove $((cx + 324)) $((cy + 159)) click 1   # ﾊﾞｰｼﾞｮﾝ
check_dialog 'バージョン情報' "the version box"

xdotool mousemove $((cx + 274)) $((cy + 159)) click 1   # 設定...
dialog=$(wait_shown 'オプション') || fail "the options dialog did not appear"
sleep 0.5
read -r dx dy _ _ < <(geometry "$dialog")
page() { xdotool mousemove $((dx + 58)) $((dy + 31 + $1 * 54)) click 1; sleep 0.3; }
xdotool mousemove $((dx + 602)) $((dy + 59)) click 1   # page 0, the fare-data folder's "..."
check_dialog 'フォルダーを選択してください' "the folder picker"
page 3
xdotool mousemove $((dx + 294)) $((dy + 54)) click 1   # the stop name's background colour
check_dialog '(色を選択|Select Colou?r)' "the colour dialog"
page 5
xdotool mousemove $((dx + 135)) $((dy + 33)) click 1   # chkUseSeiriPrev, which enables "..."
sleep 0.3
xdotool mousemove $((dx + 570)) $((dy + 94)) click 1
check_dialog 'プラグインの選択' "the plug-in picker"
xdotool mousemove $((dx + 135)) $((dy + 33)) click 1   # the preview off again
sleep 0.3
xdotool mousemove $((dx + 590)) $((dy + 355)) click 1  # OK
sleep 0.5
! xdotool search --onlyvisible --name '^オプション$' >/dev/null || fail "the dialog stays after OK"

"$xclose" '集中操作盤' || fail "no console to close"
box=$(wait_shown 'ミルトアの終了確認') || fail "no exit question"
xdotool windowfocus --sync "$box" 2>/dev/null || true
sleep 0.2
xdotool key --clearmodifiers Return   # はい is the default
expect_program_end
echo "1 passed, 0 failed"
