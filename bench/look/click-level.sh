#!/usr/bin/env bash
# How far the correct moves' clicks stand over the music in what the game really mixes: each level is
# played by the autoplay player in a window (under its own Xvfb, SDL's disk audio driver writing the mix
# to a file) until 3 s into its victory show, or the whole game from boot with --boot (about 20 minutes;
# the music plays only from boot, so this is the run that measures the clicks over it). The runs are real
# time; JOBS of them (default 4) at once; SCENES names other levels. clicklevel.py finds each click of the
# trace in the recording (by the waveform of the click clip beside the binary) and prints, a run a line,
# the worst, 5th-percentile and median margin of a click's first 50 ms over the music's 100 ms just before
# it, the mix's peak and its clipped samples; then the worst over all. The line ends in FAIL when a click
# stands less than 6 dB over the music or a sample clips.
# Usage: bench/look/click-level.sh [--boot] [BINARY] [OUT_DIR]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
boot=0
if [ "${1:-}" = "--boot" ]; then
    boot=1
    shift
fi
game=$(realpath "${1:-build/littlehands}")
out=${2:-$(mktemp -d)}
mkdir -p "$out"
jobs=${JOBS:-4}
source "$here/../xvfb.sh"

record() {  # name seconds [game options]
    local name=$1 seconds=$2
    shift 2
    local dir="$out/$name"
    mkdir -p "$dir"
    (
        start_xvfb 1280x720 "$dir"
        trap 'kill $xvfb_pid 2>/dev/null || true' EXIT
        SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$dir/mix.raw" \
            "$game" --size 1280x720 --autoplay --trace --seed 1 --seconds "$seconds" "$@" >"$dir/trace.txt" 2>"$dir/log.txt"
    )
}

if [ $boot = 1 ]; then
    record Boot 1200
    names=Boot
else
    names=${SCENES:-"Level1Shadow Level2Boat Level3Shapes Level4Animals Level5Chest Level6Chest Level7Logics
Level8Puzzle Level9 Level10 Level11 Level12"}
    running=0
    for scene in $names; do
        shown=$("$game" --headless --scene "$scene" --autoplay --seed 1 --seconds 300 --trace |
            awk '$2 == "show" {print $1; exit}')
        record "$scene" "$(awk -v t="${shown:-200}" 'BEGIN {print t + 3}')" --scene "$scene" &
        running=$((running + 1))
        if [ $running -ge "$jobs" ]; then
            wait -n
            running=$((running - 1))
        fi
    done
    wait
fi

failed=0
worst=
for name in $names; do
    line=$(python3 "$here/clicklevel.py" "$out/$name/mix.raw" "$out/$name/trace.txt" \
        "$(dirname "$game")/assets/sounds/click.wav" || true)
    margin=$(sed -n 's/.*worst \(-\?[0-9.]*\).*/\1/p' <<<"$line")
    clipped=$(sed -n 's/.*clipped \([0-9]*\).*/\1/p' <<<"$line")
    verdict=""
    if [ -z "$margin" ] || awk -v m="$margin" 'BEGIN {exit !(m < 6)}' || [ "${clipped:-1}" != 0 ]; then
        verdict=" FAIL"
        failed=1
    fi
    if [ -n "$margin" ] && { [ -z "$worst" ] || awk -v m="$margin" -v w="$worst" 'BEGIN {exit !(m < w)}'; }; then
        worst=$margin
    fi
    printf '%-14s %s%s\n' "$name" "$line" "$verdict"
done
echo "worst click over the music: ${worst:-none} dB; recordings in $out"
exit $failed
