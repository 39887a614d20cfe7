# Shared by the scripts that drive the real program under a virtual X server.
# Source it after setting `work` (a scratch folder); it starts Xvfb on a free
# display (xvfb_pid), openbox when asked (wm_pid), and defines the helpers.

start_x_server() { # [wm]
    exec 3<>"$work/displayfd"
    # -noreset: an X server resets when its last client leaves, and refuses
    # whoever connects meanwhile (a program starting while xdotool polls for
    # its window then dies with "could not connect to display").
    Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp -noreset >"$work/xvfb.log" 2>&1 &
    xvfb_pid=$!
    local display=
    for _ in $(seq 50); do
        display=$(head -n1 "$work/displayfd" 2>/dev/null || true)
        [ -n "$display" ] && break
        sleep 0.1
    done
    export DISPLAY=:$display QT_QPA_PLATFORM=xcb
    unset WAYLAND_DISPLAY
    if [ "${1:-}" = wm ]; then
        openbox --sm-disable >"$work/wm.log" 2>&1 &
        wm_pid=$!
        sleep 0.5
    fi
}

# A failure shows what the program printed, and how it ended when it is gone.
fail() {
    echo "FAIL: $*"
    if [ -n "${app_pid:-}" ] && ! kill -0 "$app_pid" 2>/dev/null; then
        local status=0
        wait "$app_pid" 2>/dev/null || status=$?
        # 127: already waited for by the caller.
        [ "$status" = 127 ] || echo "the program had ended with status $status"
    fi
    if [ -s "$work/program.log" ]; then
        echo "--- what the program printed (last 40 lines):"
        tail -n 40 "$work/program.log"
    fi
    exit 1
}

wait_window() { # title [tries of 0.1 s] -> window id
    local id
    for _ in $(seq "${2:-100}"); do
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

# A modal dialog under the window manager stays in reach: its Motif hints
# name the functions and boxes it has, and neither minimise nor maximise
# among them (what a window manager that honours them reads); minimised
# anyway, it comes straight back where it stood; sent to another desktop (as
# openbox's Shift+Alt+arrow or its window menu does), it comes back to the
# one in view.
kept_in_reach() { # id what
    local flags functions decorations x y x2 y2
    read -r flags functions decorations _ < <(xprop -id "$1" _MOTIF_WM_HINTS |
        sed -n 's/.*= *//p' | tr -d ',') || true
    [ -n "$decorations" ] && [ $((flags & 3)) -eq 3 ] && [ $((functions & 0x19)) -eq 0 ] &&
        [ $((decorations & 0x61)) -eq 0 ] && [ $((decorations & 0x8)) -ne 0 ] ||
        fail "$2: its Motif hints offer more: flags ${flags:-none}, functions $functions, decorations $decorations"
    read -r x y _ _ < <(geometry "$1")
    xdotool windowminimize "$1"
    for _ in $(seq 20); do
        sleep 0.1
        xprop -id "$1" WM_STATE | grep -q 'window state: Normal' &&
            xwininfo -id "$1" | grep -q IsViewable && break
    done
    xprop -id "$1" WM_STATE | grep -q 'window state: Normal' || fail "$2 stayed minimised"
    xwininfo -id "$1" | grep -q IsViewable || fail "$2 is not shown after minimising"
    read -r x2 y2 _ _ < <(geometry "$1")
    [ "$x2 $y2" = "$x $y" ] || fail "$2 came back at $x2,$y2, not at $x,$y"
    if [ "$(xdotool get_num_desktops 2>/dev/null || echo 1)" -gt 1 ]; then
        xdotool set_desktop_for_window "$1" 1
        for _ in $(seq 30); do
            sleep 0.1
            [ "$(xdotool get_desktop_for_window "$1")" = 0 ] &&
                xwininfo -id "$1" | grep -q IsViewable && break
        done
        [ "$(xdotool get_desktop_for_window "$1")" = 0 ] ||
            fail "$2 stayed on desktop $(xdotool get_desktop_for_window "$1")"
        xwininfo -id "$1" | grep -q IsViewable || fail "$2 is not shown again"
    else
        echo "note: one desktop only, $2 not sent to another"
    fi
    echo "ok: $2 kept in reach (no minimise or maximise, comes back)"
}

# The program ends within 5 s (after はい), with status 0.
expect_program_end() {
    for _ in $(seq 50); do
        kill -0 "$app_pid" 2>/dev/null || break
        sleep 0.1
    done
    if kill -0 "$app_pid" 2>/dev/null; then fail "the program still runs after Yes"; fi
    wait "$app_pid" || fail "the program exited with an error"
    app_pid=
}

# Closes the console by its close box (the `xclose` tool of the caller) and
# answers the exit question with `key` (y, or Return: はい is the default).
close_with_yes() { # [key]
    "$xclose" '集中操作盤' || fail "no console to close"
    box=$(wait_window 'ミルトアの終了確認') || fail "no exit question"
    xdotool windowfocus --sync "$box" 2>/dev/null || true
    sleep 0.2
    xdotool key --clearmodifiers "${1:-y}"
    expect_program_end
}
