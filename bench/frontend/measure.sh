#!/usr/bin/env bash
# Measures the windowed game the way a low-end machine without a GPU would run it: under Xvfb with
# SDL's software renderer. Each figure is the median of RUNS runs:
#   start     wall time from launch to the first presented frame (the trace line "frame first")
#   pss       peak proportional set size while animating, from /proc/PID/smaps_rollup
#   still     CPU % of one core over 10 s in a scene where nothing moves
#   animating CPU % of one core over 10 s in a scene that moves every frame
#   binary    size of the stripped binary
# Usage: bench/frontend/measure.sh [build-dir]
# Settings through the environment (defaults in brackets):
#   START_SCENE [MainMenu]  STILL_SCENE [Still]  ANIMATED_SCENE [Spin]  RUNS [5]  MEASURE_SECONDS [10]
#   ASSETS      the assets folder for START_SCENE [the build's]; the still and animated scenes come from
#               SCENE_ASSETS [tests/fixtures/frontend/assets] unless they exist in ASSETS
# Targets: start <= 150 ms, pss <= 40 MB, still <= 2 %, animating <= 15 %, binary <= 1.5 MB.
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${1:-build}
bin=$build/littlehands
runs=${RUNS:-5}
seconds=${MEASURE_SECONDS:-10}
start_scene=${START_SCENE:-MainMenu}
still_scene=${STILL_SCENE:-Still}
animated_scene=${ANIMATED_SCENE:-Spin}
assets=${ASSETS:-$build/assets}
scene_assets=${SCENE_ASSETS:-tests/fixtures/frontend/assets}
[ -x "$bin" ] || { echo "no $bin: build first" >&2; exit 1; }

work=$(mktemp -d)
xvfb_pid=
cleanup() {
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

# A private X server on a free display number, so the figures do not depend on a desktop.
exec 9>"$work/display"
Xvfb -displayfd 9 -screen 0 1280x720x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do
    [ -s "$work/display" ] && break
    sleep 0.05
done
export DISPLAY=":$(head -n1 "$work/display")"
export SDL_RENDER_DRIVER=software
# SDL's dummy sound device stands in for a sound card, so the mixer's work is counted and the search for
# a card that such machines lack is not.
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}

median() { sort -n | awk '{a[NR]=$1} END {if (NR % 2) print a[(NR+1)/2]; else printf "%.2f\n", (a[NR/2]+a[NR/2+1])/2}'; }

assets_for() {
    if [ -f "$assets/scenes/$1.json" ]; then echo "$assets"; else echo "$scene_assets"; fi
}

# Starts the game on a scene in the background and waits for its first frame; sets $game_pid and
# $first_ms, the milliseconds from launch to that frame.
launch() {
    local scene=$1 run_seconds=$2 dir
    dir=$(assets_for "$scene")
    rm -f "$work/fifo"
    mkfifo "$work/fifo"
    local t0
    t0=$(date +%s%N)
    "$bin" --assets "$dir" --scene "$scene" --seconds "$run_seconds" --trace >"$work/fifo" 2>"$work/stderr" &
    game_pid=$!
    exec 8<"$work/fifo"
    local line
    while IFS= read -r line <&8; do
        if [[ $line == *" frame first"* ]]; then
            first_ms=$(( ($(date +%s%N) - t0) / 1000000 ))
            # Keep draining the trace so the game never blocks on a full pipe.
            cat <&8 >/dev/null &
            exec 8<&-
            return 0
        fi
    done
    exec 8<&-
    echo "the game stopped before its first frame on $scene:" >&2
    cat "$work/stderr" >&2
    return 1
}

cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
pss_kb() { awk '/^Pss:/ {print $2}' "/proc/$1/smaps_rollup" 2>/dev/null || echo 0; }

start_dir=$(assets_for "$start_scene")
if [ ! -f "$start_dir/scenes/$start_scene.json" ]; then
    echo "no scene $start_scene in $assets or $scene_assets" >&2
    exit 1
fi

starts=()
for _ in $(seq "$runs"); do
    launch "$start_scene" 1
    starts+=("$first_ms")
    kill "$game_pid" 2>/dev/null || true
    wait "$game_pid" 2>/dev/null || true
done

hz=$(getconf CLK_TCK)
# CPU % over the measured window, and the peak PSS seen while it ran.
measure_scene() {
    local scene=$1 t0 t1 peak=0 p
    launch "$scene" $((seconds + 4))
    sleep 1.5
    t0=$(cpu_ticks "$game_pid")
    for _ in $(seq $((seconds * 4))); do
        sleep 0.25
        p=$(pss_kb "$game_pid")
        [ "$p" -gt "$peak" ] && peak=$p
    done
    t1=$(cpu_ticks "$game_pid")
    kill "$game_pid" 2>/dev/null || true
    wait "$game_pid" 2>/dev/null || true
    awk -v d=$((t1 - t0)) -v hz="$hz" -v s="$seconds" -v peak="$peak" \
        'BEGIN {printf "%.2f %d\n", 100 * d / hz / s, peak}'
}

still=() animated=() pss=()
for _ in $(seq "$runs"); do
    read -r cpu peak < <(measure_scene "$still_scene")
    still+=("$cpu")
    pss+=("$peak")
    read -r cpu peak < <(measure_scene "$animated_scene")
    animated+=("$cpu")
    pss+=("$peak")
done

strip -o "$work/stripped" "$bin"
binary=$(stat -c %s "$work/stripped")

start_ms=$(printf '%s\n' "${starts[@]}" | median)
still_cpu=$(printf '%s\n' "${still[@]}" | median)
animated_cpu=$(printf '%s\n' "${animated[@]}" | median)
pss_mb=$(printf '%s\n' "${pss[@]}" | sort -n | tail -n1 | awk '{printf "%.1f", $1 / 1024}')
printf 'start      %6s ms   (%s; target <= 150)\n' "$start_ms" "$start_scene"
printf 'pss        %6s MB   (peak; target <= 40)\n' "$pss_mb"
printf 'still      %6s %%    (%s; target <= 2)\n' "$still_cpu" "$still_scene"
printf 'animating  %6s %%    (%s; target <= 15)\n' "$animated_cpu" "$animated_scene"
printf 'binary     %6s KB   (stripped; target <= 1536)\n' "$((binary / 1024))"
echo "runs: start ${starts[*]} | still ${still[*]} | animating ${animated[*]}"
