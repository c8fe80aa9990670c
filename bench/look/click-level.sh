#!/usr/bin/env bash
# How far the correct moves' clicks stand over the music in what the game really mixes: the whole game is
# played by the autoplay player from boot (the music plays from the boot scene on) in a window under its
# own Xvfb, with SDL's disk audio driver writing the mix to a file. The run is real time: about 20
# minutes. clicklevel.py finds each click of the trace in the recording (by the waveform of the click
# clip beside the binary) and prints the worst, 5th-percentile and median margin of a click's first 50 ms
# over the music's 100 ms just before it, the mix's peak and its clipped samples. The line ends in FAIL
# when a click stands less than 6 dB over the music or a sample clips, and the script then exits 1.
# Usage: bench/look/click-level.sh [BINARY] [OUT_DIR] [SECONDS]   (default build/littlehands, a temporary
# folder, 1200 s of game time: every level once and back to level select)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
game=$(realpath "${1:-build/littlehands}")
out=${2:-$(mktemp -d)}
seconds=${3:-1200}
mkdir -p "$out"
source "$here/../xvfb.sh"
xvfb_pid=
trap '[ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true' EXIT
start_xvfb 1280x720 "$out"
SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$out/mix.raw" \
    "$game" --size 1280x720 --autoplay --trace --seed 1 --seconds "$seconds" >"$out/trace.txt" 2>"$out/log.txt"
line=$(python3 "$here/clicklevel.py" "$out/mix.raw" "$out/trace.txt" "$(dirname "$game")/assets/sounds/click.wav" ||
    true)
margin=$(sed -n 's/.*worst \(-\?[0-9.]*\).*/\1/p' <<<"$line")
clipped=$(sed -n 's/.*clipped \([0-9]*\).*/\1/p' <<<"$line")
verdict=""
if [ -z "$margin" ] || awk -v m="$margin" 'BEGIN {exit !(m < 6)}' || [ "${clipped:-1}" != 0 ]; then
    verdict=" FAIL"
fi
echo "$line$verdict"
echo "recording and trace in $out"
[ -z "$verdict" ]
