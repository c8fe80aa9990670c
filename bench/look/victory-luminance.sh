#!/usr/bin/env bash
# How much of the finished picture the victory show leaves to see: each level is played by the autoplay
# player (headless, seed 1, 1280x720) until its show starts, and drawn once at that moment and once 3 s
# later (the veil is on since 2 s, the first bubbles are up). Prints, a level a line, the mean luminance
# before and during the show (linear light / luma, % of white) and their ratio in linear light; a line
# ends in FAIL when the picture keeps less than 60% of its luminance, and the script then exits 1.
# Usage: bench/look/victory-luminance.sh [BINARY] [OUT_DIR]   (default build/littlehands, a temporary folder)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
game=$(realpath "${1:-build/littlehands}")
out=${2:-$(mktemp -d)}
mkdir -p "$out"
levels="Level1Shadow Level2Boat Level3Shapes Level4Animals Level5Chest Level6Chest Level7Logics Level8Puzzle
Level9 Level10 Level11 Level12"
failed=0
printf '%-14s %8s %14s %14s %6s\n' scene show before during ratio
for scene in $levels; do
    shown=$("$game" --headless --scene "$scene" --autoplay --seed 1 --seconds 300 --trace |
        awk '$2 == "show" {print $1; exit}')
    if [ -z "$shown" ]; then
        echo "$scene: no show within 300 s FAIL"
        failed=1
        continue
    fi
    during=$(awk -v t="$shown" 'BEGIN {printf "%.3f", t + 3}')
    "$game" --headless --scene "$scene" --autoplay --seed 1 --size 1280x720 --seconds "$shown" \
        --screenshot "$out/$scene-before.png"
    "$game" --headless --scene "$scene" --autoplay --seed 1 --size 1280x720 --seconds "$during" \
        --screenshot "$out/$scene-during.png"
    read -r before _ < <(python3 "$here/luminance.py" "$out/$scene-before.png")
    read -r after _ < <(python3 "$here/luminance.py" "$out/$scene-during.png")
    ratio=$(awk -v a="${before%%/*}" -v b="${after%%/*}" 'BEGIN {printf "%.2f", b / a}')
    verdict=""
    if awk -v r="$ratio" 'BEGIN {exit !(r < 0.6)}'; then
        verdict=" FAIL"
        failed=1
    fi
    printf '%-14s %8s %14s %14s %6s%s\n' "$scene" "$shown" "$before" "$after" "$ratio" "$verdict"
done
echo "pictures in $out"
exit $failed
