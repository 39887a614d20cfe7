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
