#!/usr/bin/env bash
# Renders the game's music for a seed into a WAV file (16-bit mono, 44.1 kHz), exactly as the game makes
# it for `--seed SEED`, so that people can listen to it and compare seeds; then prints what the music's
# checks measure on it: peak, the band of its 100 ms RMS after the first bar, the longest near-silence,
# and the longest stretch heard again (1 s windows that correlate at 0.95 or more at one same lag).
# Usage: bench/music/render-wav.sh SEED [OUT.wav] [MINUTES]
#   OUT.wav  [music-seed-SEED.wav]   MINUTES [10]   the build folder through BUILD [build]
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
seed=${1:?usage: bench/music/render-wav.sh SEED [OUT.wav] [MINUTES]}
out=${2:-music-seed-$seed.wav}
minutes=${3:-10}
build=${BUILD:-$root/build}
[[ $seed =~ ^[0-9]+$ ]] || { echo "SEED must be a whole number, got \"$seed\"" >&2; exit 2; }
[[ $minutes =~ ^[0-9]+$ && $minutes -gt 0 ]] || { echo "MINUTES must be a whole number above 0" >&2; exit 2; }
synth=$build/tools/littlehands_synth
if [ ! -x "$synth" ]; then
    [ -f "$build/CMakeCache.txt" ] || cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
    cmake --build "$build" --target littlehands_synth -j 6 >/dev/null
fi
"$synth" --music "$root/assets/sounds/music.score" "$seed" "$((minutes * 60))" "$out"
