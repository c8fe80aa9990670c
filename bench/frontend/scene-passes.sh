#!/usr/bin/env bash
# The loop's long passes in a scene's first seconds, for iterating on a slow switch without a whole
# autoplay run: the scene is started RUNS times in a window under Xvfb (1280 x 720, SDL's dummy sound
# device, the game's own renderer choice), each time with an empty raster cache as a first visit has it,
# and every pass that ended more than LIMIT ms after the one before, or that took more than BUSY ms itself,
# is printed with the parts of it the pass log names (events, switch, steps, list, draw, present).
# Usage: bench/frontend/scene-passes.sh SCENE [RUNS] [build-dir]
# Settings through the environment (defaults in brackets): SECONDS_EACH [2.2]  LIMIT [25]  BUSY [8]
set -euo pipefail
cd "$(dirname "$0")/../.."
scene=${1:?usage: bench/frontend/scene-passes.sh SCENE [RUNS] [build-dir]}
runs=${2:-5}
build=${3:-build}
[ -x "$build/littlehands" ] || { echo "no $build/littlehands: build first" >&2; exit 1; }
work=$(mktemp -d)
xvfb_pid=
cleanup() {
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
source bench/xvfb.sh
start_xvfb 1280x720 "$work"
unset SDL_RENDER_DRIVER
export SDL_AUDIODRIVER=dummy
for i in $(seq "$runs"); do
    XDG_CACHE_HOME=$work/cache$i "$build/littlehands" --assets "$build/assets" --scene "$scene" --autoplay \
        --seconds "${SECONDS_EACH:-2.2}" --pass-log "$work/passes$i" >/dev/null 2>"$work/stderr" ||
        { cat "$work/stderr" >&2; exit 1; }
    echo "run $i:"
    # A pass line: when it ended (ms since the window opened), the scene, its own ms, then its parts.
    awk -v limit="${LIMIT:-25}" -v busy="${BUSY:-8}" '
        $1 == "switch" { print "  " $0; next }
        { if (seen && ($1 - last > limit || $3 > busy)) printf "  %6.1f ms after the last: %s\n", $1 - last, $0
          last = $1; seen = 1 }' "$work/passes$i"
done
