#!/usr/bin/env bash
# Measures the victory show of every level on the renderer the game chooses by itself (no
# SDL_RENDER_DRIVER), against the bare SDL2 window of bench/frontend/BareWindow.c with its picture passed as
# shared memory (SDL_FRAMEBUFFER_ACCELERATION=0), cleared and presented at 60 Hz. Each level is started
# with --scene LEVEL --autoplay; its figure is the CPU % of one core from 1.5 to 11.5 s after the trace's
# "show LEVEL" line, as measure.sh's show figure; the bare window's is 1.0-11.0 s after its first frame.
# A round runs every level of every build and the bare windows at the same time, each on an X server of
# its own (Xvfb, 1280x720), so all of them see the same machine; the figures are medians of the rounds.
# Usage: bench/frontend/shows.sh [build-dir]
# Settings through the environment (defaults in brackets):
#   ROUNDS [3]   BARES [3] bare windows a round   LEVELS [all twelve]
#   BASE   another build folder (the one before a change), measured in the same rounds [none]
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${1:-build}
rounds=${ROUNDS:-3}
bares=${BARES:-3}
levels=${LEVELS:-Level1Shadow Level2Boat Level3Shapes Level4Animals Level5Chest Level6Chest Level7Logics Level8Puzzle Level9 Level10 Level11 Level12}
base=${BASE:-}
[ -x "$build/littlehands" ] || { echo "no $build/littlehands: build first" >&2; exit 1; }
[ -z "$base" ] || [ -x "$base/littlehands" ] || { echo "no $base/littlehands: build the base first" >&2; exit 1; }
# A level's show starts well within this (game seconds, which the window's clock follows).
limit=300

work=$(mktemp -d)
cleanup() {
    jobs -p | xargs -r kill 2>/dev/null || true
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

# shellcheck disable=SC2046
cc -O2 -o "$work/bare-window" bench/frontend/BareWindow.c $(pkg-config --cflags --libs sdl2)
source bench/xvfb.sh
unset SDL_RENDER_DRIVER
export SDL_AUDIODRIVER=dummy

hz=$(getconf CLK_TCK)
cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat" 2>/dev/null || echo 0; }

# One program on an X server of its own: waits for the line PATTERN of its output, then prints "KIND
# LEVEL %" for the CPU it used from FROM to FROM + 10 s after that line. The rest are the program and
# its arguments.
measure() {
    local kind=$1 level=$2 pattern=$3 from=$4 dir p t0 t1 xvfb_pid
    shift 4
    dir=$(mktemp -d -p "$work")
    start_xvfb 1280x720 "$dir"
    export XDG_CACHE_HOME=$dir/cache
    : >"$dir/out"
    "$@" >"$dir/out" 2>"$dir/err" &
    p=$!
    until grep -q -F -- "$pattern" "$dir/out"; do
        if ! kill -0 "$p" 2>/dev/null; then
            echo "$kind $level: no \"$pattern\"" >&2
            cat "$dir/err" >&2
            kill "$xvfb_pid" 2>/dev/null
            return 1
        fi
        sleep 0.02
    done
    sleep "$from"
    t0=$(cpu_ticks "$p")
    sleep 10
    t1=$(cpu_ticks "$p")
    kill "$p" 2>/dev/null || true
    wait "$p" 2>/dev/null || true
    kill "$xvfb_pid" 2>/dev/null || true
    awk -v k="$kind" -v l="$level" -v a="$t0" -v b="$t1" -v hz="$hz" 'BEGIN {printf "%s %s %.2f\n", k, l, 100 * (b - a) / hz / 10}'
}

kinds="game${base:+ base}"
folder() { if [ "$1" = game ]; then echo "$build"; else echo "$base"; fi; }
for round in $(seq "$rounds"); do
    started=()
    for level in $levels; do
        for k in $kinds; do
            f=$(folder "$k")
            measure "$k" "$level" " show $level" 1.5 "$f/littlehands" --assets "$f/assets" --trace --scene "$level" \
                --autoplay --seconds "$limit" >>"$work/figures.$round.$k.$level" &
            started+=($!)
        done
    done
    for i in $(seq "$bares"); do
        measure bare "$i" "frame first" 1.0 "$work/bare-window" 12 "" "" software >>"$work/figures.$round.bare.$i" &
        started+=($!)
    done
    for p in "${started[@]}"; do wait "$p" || exit 1; done
done
cat "$work"/figures.* >"$work/figures"

median() { sort -n | awk '{a[NR]=$1} END {if (NR % 2) print a[(NR+1)/2]; else printf "%.2f\n", (a[NR/2]+a[NR/2+1])/2}'; }
of() { awk -v k="$1" -v l="$2" '$1 == k && (l == "" || $2 == l) {print $3}' "$work/figures" | median; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (a != "" && b > 0) printf "%.2fx", a / b; else printf "-" }'; }
bare=$(of bare "")
echo "bare window (software, 60 Hz): $bare % of a core (median of $((rounds * bares)))"
if [ -n "$base" ]; then
    printf '%-14s %8s %8s %8s %8s\n' level "show %" "/bare" "base %" "/bare"
else
    printf '%-14s %8s %8s\n' level "show %" "/bare"
fi
for level in $levels; do
    g=$(of game "$level")
    if [ -n "$base" ]; then
        b=$(of base "$level")
        printf '%-14s %8s %8s %8s %8s\n' "$level" "$g" "$(ratio "$g" "$bare")" "$b" "$(ratio "$b" "$bare")"
    else
        printf '%-14s %8s %8s\n' "$level" "$g" "$(ratio "$g" "$bare")"
    fi
done
echo "runs:"
sort -k1,1 -k2,2 "$work/figures" | awk '{r[$1 " " $2] = r[$1 " " $2] " " $3} END {for (k in r) print "  " k ":" r[k]}' | sort
