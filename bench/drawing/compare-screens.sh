#!/usr/bin/env bash
# Draws every scene of the catalogue and the victory show with two builds of the game at 1280x720 and
# compares the pictures: a drawing change must leave them as they were (mean difference under 1%).
#   screenshot  --headless --screenshot of each scene at 2 s and at 6.5 s (the hint finger is out), and of
#               the shows of Level1Shadow and Level9 (autoplay) 1.5 s and 3 s after they start: the painter
#               drawing one frame into a plain picture
#   window      the window itself under Xvfb with SDL's software renderer, read from the X server's screen
#               3.5 s after each scene's first frame (things have slid in, the hint has not come) and 2 s
#               into each show: the frames as the window draws them one after another, with what it keeps
#               from frame to frame. The two runs are stopped at nearly but not exactly the same moment,
#               so what moves differs a little.
# Each line: scene, moment, mean difference in % of full scale, % of pixels that differ, largest channel
# difference; a line ends in FAIL when the mean difference is 1% or more, and the script then exits 1.
# Usage: bench/drawing/compare-screens.sh OLD_BINARY NEW_BINARY [OUT_DIR]
# Each binary reads the assets folder beside it. The pictures stay in OUT_DIR (a temporary folder if none).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
old=$(realpath "$1")
new=$(realpath "$2")
out=${3:-$(mktemp -d)}
mkdir -p "$out"
size=1280x720
failed=0

xvfb_pid=
game_pid=
cleanup() {
    [ -n "$game_pid" ] && kill -CONT "$game_pid" 2>/dev/null && kill "$game_pid" 2>/dev/null || true
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
}
trap cleanup EXIT

report() {  # scene moment old-picture new-picture
    local diff
    diff=$(python3 "$here/imagediff.py" "$3" "$4")
    read -r mean share largest <<<"$diff"
    local verdict=""
    if awk -v m="$mean" 'BEGIN {exit !(m >= 1)}'; then
        verdict=" FAIL"
        failed=1
    fi
    printf '%-14s %-22s mean %7s %%   pixels %6s %%   largest %3s%s\n' "$1" "$2" "$mean" "$share" "$largest" "$verdict"
}

scenes=$("$new" --headless --scene '?' 2>&1 | sed -n 's/.*the scenes are: //p' || true)
[ -n "$scenes" ] || { echo "cannot read the scene catalogue from $new" >&2; exit 1; }

# The game second each show starts, from the trace of an autoplay run (the same for both builds).
show_at() {
    "$new" --headless --scene "$1" --autoplay --seconds 200 --trace | awk '$2 == "show" {print $1; exit}'
}
show_scenes="Level1Shadow Level9"
declare -A shows
for scene in $show_scenes; do shows[$scene]=$(show_at "$scene"); done

echo "screenshots"
shot() {  # binary file scene seconds [more options]
    local bin=$1 file=$2 scene=$3 seconds=$4
    shift 4
    "$bin" --headless --scene "$scene" --seconds "$seconds" --size "$size" --screenshot "$file" "$@" \
        >/dev/null 2>"$out/stderr.txt" || { cat "$out/stderr.txt" >&2; return 1; }
}
for scene in $scenes; do
    for at in 2 6.5; do
        shot "$old" "$out/$scene-$at-old.png" "$scene" "$at"
        shot "$new" "$out/$scene-$at-new.png" "$scene" "$at"
        report "$scene" "at ${at}s" "$out/$scene-$at-old.png" "$out/$scene-$at-new.png"
    done
done
for scene in $show_scenes; do
    for after in 1.5 3; do
        at=$(awk -v s="${shows[$scene]}" -v a="$after" 'BEGIN {print s + a}')
        shot "$old" "$out/$scene-show$after-old.png" "$scene" "$at" --autoplay
        shot "$new" "$out/$scene-show$after-new.png" "$scene" "$at" --autoplay
        report "$scene" "show + ${after}s" "$out/$scene-show$after-old.png" "$out/$scene-show$after-new.png"
    done
done

if ! command -v Xvfb >/dev/null; then
    echo "no Xvfb: the window is not compared"
    exit "$failed"
fi
echo "window"
fb=$(mktemp -d)
source "$here/../xvfb.sh"
start_xvfb "$size" "$fb" -fbdir "$fb"  # the screen's pixels in $fb/Xvfb_screen0
export SDL_RENDER_DRIVER=software SDL_AUDIODRIVER=dummy

# Runs the window until the trace shows `mark`, waits `wait` seconds more, stops the game and keeps the
# screen as `file`.
capture() {  # binary file scene mark wait [more options]
    local bin=$1 file=$2 scene=$3 mark=$4 wait=$5
    shift 5
    rm -f "$fb/fifo"
    mkfifo "$fb/fifo"
    "$bin" --scene "$scene" --size "$size" --seconds 300 --trace "$@" >"$fb/fifo" 2>/dev/null &
    game_pid=$!
    local line
    while IFS= read -r line; do
        [[ $line == *" $mark"* ]] && break
    done <"$fb/fifo"
    # Draining the rest of the trace keeps the game from blocking on a full pipe.
    cat "$fb/fifo" >/dev/null &
    sleep "$wait"
    kill -STOP "$game_pid"
    cp "$fb/Xvfb_screen0" "$file"
    kill -CONT "$game_pid"
    kill "$game_pid"
    wait "$game_pid" 2>/dev/null || true
    game_pid=
}
for scene in $scenes; do
    capture "$old" "$out/$scene-window-old.xwd" "$scene" "frame first" 3.5
    capture "$new" "$out/$scene-window-new.xwd" "$scene" "frame first" 3.5
    report "$scene" "window 3.5s" "$out/$scene-window-old.xwd" "$out/$scene-window-new.xwd"
done
for scene in $show_scenes; do
    capture "$old" "$out/$scene-window-show-old.xwd" "$scene" "show $scene" 2 --autoplay
    capture "$new" "$out/$scene-window-show-new.xwd" "$scene" "show $scene" 2 --autoplay
    report "$scene" "window show + 2s" "$out/$scene-window-show-old.xwd" "$out/$scene-window-show-new.xwd"
done
echo "pictures in $out"
exit "$failed"
