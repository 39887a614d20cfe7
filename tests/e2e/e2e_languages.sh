#!/usr/bin/env bash
# The board in other languages on the real program under a virtual X server:
# route 7 of the test feed, imported with its names file, English, Chinese
# and Korean chosen beside the program. After the reset the strip shows the
# first stop in Japanese, then in each chosen language in turn, then in
# Japanese again; one step on, the next stop goes the same way with each
# language's own prefix. What the strip shows is compared, pixel for pixel,
# with the same board drawn by faredata render; the "次は" plate left of it
# says each language's prefix in its turn (nothing on the first stop). With
# a sixth argument (a folder) the board of the third stop in each language
# is saved there.
set -euo pipefail
program=$1 module=$2 faredata=$3 writefeed=$4 xclose=$5 pictures=${6:-}

work=$(mktemp -d)
trap 'kill $app_pid $xvfb_pid 2>/dev/null || true; rm -rf "$work"' EXIT
app_pid= xvfb_pid=
. "$(dirname "$0")/xsession.sh"

# The feed, route 7 imported with its names.
data=$work/data
mkdir -p "$data"
"$writefeed" "$work/feed" "$work/feed.zip" >/dev/null
"$faredata" gtfs "$work/feed.zip" R7 "$data/7.hy3" --announcements "$data/7tp.csv" \
    --names "$data/7names.csv" >/dev/null 2>&1 || fail "the feed did not import"
grep -q '^3,zh-Hans,' "$data/7names.csv" || fail "the names file has no Chinese name of stop 3"

# The boards to expect, drawn offscreen by faredata from the same files.
for stop in 1 3; do
    for lang in ja en zh-Hans ko; do
        if [ "$lang" = ja ]; then extra=(); else extra=(--lang "$lang"); fi
        QT_QPA_PLATFORM=offscreen "$faredata" render "$data/7.hy3" "$work/ref$stop-$lang.png" \
            --stop "$stop" "${extra[@]}" >/dev/null
    done
done

start_x_server

# The program and its sound module in a folder of their own, with our
# language settings beside the settings file; it starts in the data folder.
cp "$program" "$work/MT-12"
cp "$module" "$work/"
printf '[Languages]\nStrip=en zh-Hans ko\nStandSeconds=2\nEnglishAnnouncement=true\n' \
    >"$work/MT-12.ini"
(cd "$data" && exec "$work/MT-12" >"$work/program.log" 2>&1) &
app_pid=$!
board=$(wait_window 'ミルトア - 型番:MT-12') || fail "the board window did not appear"
console=$(wait_window '集中操作盤') || fail "the console did not appear"
sleep 1.5
read -r bx by _ _ < <(geometry "$board")

keys() {
    xdotool windowfocus --sync "$console" 2>/dev/null || true
    xdotool key --delay 120 "$@"
    sleep 0.3
}
strip_of() { # image -> the strip's pixels, as a sum
    convert "$1" -crop 432x56+80+18 +repage rgb:- | md5sum | cut -c1-12
}
plate_of() { # image -> the inside of the "次は" plate, as a sum
    convert "$1" -crop 54x56+17+18 +repage rgb:- | md5sum | cut -c1-12
}
lettered() { # image -> whether the plate holds light lettering
    local top
    top=$(convert "$1" -crop 54x56+17+18 +repage -colorspace gray -format '%[fx:int(255*maxima)]' info:)
    [ "$top" -gt 160 ]
}
declare -A label
for stop in 1 3; do
    for lang in ja en zh-Hans ko; do
        label[$(strip_of "$work/ref$stop-$lang.png")]=$stop:$lang
    done
done

# What the strip shows, read off the screen for a while: the labels of the
# expected boards in the order they appear, each once a turn; anything else
# ("?") is what the screen showed between them. The board of each label is
# kept from the second look at it, well inside its turn, not at the edge
# where the screen may be caught half repainted.
watch_strip() { # seconds -> labels
    local until=$((SECONDS + $1)) last= seen=() looks=0
    while [ $SECONDS -lt $until ]; do
        import -window root -crop "529x282+$bx+$by" "$work/now.png"
        local l=${label[$(strip_of "$work/now.png")]:-?}
        if [ "$l" != "$last" ]; then
            seen+=("$l")
            last=$l
            looks=0
        fi
        looks=$((looks + 1))
        [ "$l" = '?' ] || [ $looks -ne 2 ] || cp "$work/now.png" "$work/seen-$l.png"
        sleep 0.1
    done
    echo "${seen[*]}"
}

keys k 7 s 1
keys Return
sleep 3.5 # the lamp test
seen=$(watch_strip 14)
echo "stop 1: $seen"
# On the first stop no prefix; every language in turn, then Japanese again.
case " $seen " in
*" 1:ja 1:en 1:zh-Hans 1:ko 1:ja "*) ;;
*) fail "stop 1: the strip showed $seen" ;;
esac
echo "ok: the first stop in Japanese, English, Chinese, Korean, then Japanese again"
lettered "$work/seen-1:ja.png" || fail "stop 1: no 次は on the plate with the Japanese"
for lang in en zh-Hans ko; do
    if lettered "$work/seen-1:$lang.png"; then fail "stop 1: the plate says something in $lang"; fi
done
echo "ok: the plate says 次は with the Japanese and nothing in the other languages on the first stop"

# Two stops on: the third stop, with each language's prefix.
keys Right
keys Right
seen=$(watch_strip 14)
echo "stop 3: $seen"
case " $seen " in
*" 3:ja 3:en 3:zh-Hans 3:ko 3:ja "*) ;;
*) fail "stop 3: the strip showed $seen" ;;
esac
echo "ok: the third stop in Japanese, then Next, 下一站, 다음은 before its names, then Japanese"
[ "$(plate_of "$work/seen-3:ja.png")" = "$(plate_of "$work/seen-1:ja.png")" ] ||
    fail "stop 3: the plate with the Japanese is not the one of the first stop"
declare -A plates=()
for lang in en zh-Hans ko; do
    lettered "$work/seen-3:$lang.png" || fail "stop 3: no prefix on the plate in $lang"
    plates[$(plate_of "$work/seen-3:$lang.png")]=$lang
done
[ ${#plates[@]} -eq 3 ] && [ -z "${plates[$(plate_of "$work/seen-3:ja.png")]:-}" ] ||
    fail "stop 3: the plate does not change with the language"
echo "ok: the plate says each language's prefix on the third stop, 次は with the Japanese"

if [ -n "$pictures" ]; then
    mkdir -p "$pictures"
    for lang in ja en zh-Hans ko; do cp "$work/seen-3:$lang.png" "$pictures/board-3-$lang.png"; done
fi

"$xclose" '集中操作盤' || fail "no console to close"
box=$(wait_window 'ミルトアの終了確認') || fail "no exit question"
xdotool windowfocus --sync "$box" 2>/dev/null || true
sleep 0.2
xdotool key --clearmodifiers Return
for _ in $(seq 50); do
    kill -0 "$app_pid" 2>/dev/null || break
    sleep 0.1
done
if kill -0 "$app_pid" 2>/dev/null; then fail "the program still runs after Yes"; fi
app_pid=
echo "ok: ended"
