#!/usr/bin/env bash
# Measures the windowed game the way a low-end machine without a GPU would run it: under Xvfb with SDL's
# software renderer, each figure beside the same figure of a bare SDL2 window (bench/frontend/BareWindow.c:
# a window with the same renderer, cleared and presented at 60 Hz) measured in the same run, as a ratio.
#   start       wall time from launch to the first presented frame (the trace line "frame first"), with
#               SDL's dummy sound device and with ALSA on a machine without a sound card (set NO_SOUND to
#               the driver that finds no device here; [alsa])
#   menu        CPU % of one core on the real MainMenu, from 1 s after its first frame until just before
#               it moves on to level select (5 s after the start)
#   still       CPU % of one core in Level1Shadow while nothing moves: after the animals have slid in and
#               between two runs of the hint finger (6.2-9.8 s and 12.2-15.8 s of game time)
#   hint        CPU % of one core in Level1Shadow while the hint finger runs (4.2-5.8, 10.2-11.8 and
#               16.2-17.8 s)
#   show        CPU % of one core over 10 s of the victory show, reached by autoplaying Level1Shadow to its
#               win (from 1.5 s after the show starts, once the screen has darkened)
#   pss         peak proportional set size, from /proc/PID/smaps_rollup every 0.2 s, over a whole autoplay
#               run from boot through all twelve levels and back to level select (about 18 minutes); the
#               bare window's over its own run
#   switch gap  in that run (--pass-log), the longest time between two passes of the window loop within
#               a second of a scene switch (the window takes no input and shows nothing new meanwhile),
#               the longest anywhere, and the longest wait of a switch for its pictures, while the last
#               scene stayed on screen, and the longest the last scene's picture stayed at a switch until
#               the next scene's first frame; the bare window's longest time between two frames
#   music       CPU % of one core in level select with the music playing (booted from MainMenu, which
#               holds the music) and without it (started at SellectScene, so no music object exists), 10 s
#               each; and the same for the sound device's thread alone (SDL's "SDLAudioP" thread on the dummy
#               device, from its schedstat), whose difference is what making the music costs
#   binary      size of the stripped binary
# Each CPU and start figure is the median of RUNS runs (SHOW_RUNS for the show); game and bare window
# runs alternate so both see the same machine.
# Usage: bench/frontend/measure.sh [build-dir]
# Settings through the environment (defaults in brackets): RUNS [5]  SHOW_RUNS [3]  NO_SOUND [alsa]
#   PARTS  which figures to measure, any of "start scenes show music autoplay" [all five]
#   KEEP   a folder to keep the autoplay run's trace, pass log and PSS samples in (ms, kB) [none]
# Targets: start <= 1.5x the bare window (with and without sound), menu <= 5 %, still <= 1 %,
# hint <= 10 %, show <= 15 %, the music's own work <= 0.5 %, pss <= 32 MB.
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${1:-build}
bin=$build/littlehands
runs=${RUNS:-5}
show_runs=${SHOW_RUNS:-3}
no_sound=${NO_SOUND:-alsa}
parts=" ${PARTS:-start scenes show music autoplay} "
level=Level1Shadow
[ -x "$bin" ] || { echo "no $bin: build first" >&2; exit 1; }
want() { [[ $parts == *" $1 "* ]]; }

work=$(mktemp -d)
xvfb_pid=
pid=
cleanup() {
    [ -n "$pid" ] && kill "$pid" 2>/dev/null || true
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

# shellcheck disable=SC2046
cc -O2 -o "$work/bare-window" bench/frontend/BareWindow.c $(pkg-config --cflags --libs sdl2)
bare=$work/bare-window

source bench/xvfb.sh
start_xvfb 1280x720 "$work"
export SDL_RENDER_DRIVER=software
# SDL's dummy sound device stands in for a sound card, so the mixer's work is counted and the search for
# a card that this machine lacks is not (but for the start without a sound device).
export SDL_AUDIODRIVER=dummy

now_us() { echo "${EPOCHREALTIME/./}"; }
median() { sort -n | awk '{a[NR]=$1} END {if (NR % 2) print a[(NR+1)/2]; else printf "%.2f\n", (a[NR/2]+a[NR/2+1])/2}'; }
stamp() { while IFS= read -r line; do printf '%s %s\n' "${EPOCHREALTIME/./}" "$line"; done; }

# Starts a program in the background with its standard output stamped, line by line, with the wall time
# in microseconds into $log; sets $pid and $t0, the launch time.
launch() {
    log=$work/run.log
    : >"$log"
    t0=$(now_us)
    "$@" > >(stamp >"$log") 2>"$work/stderr" &
    pid=$!
}

# The wall time (us) of the first line of the log that holds PATTERN, waiting up to LIMIT seconds.
wait_line() {
    local pattern=$1 limit=$2 t end
    end=$(($(now_us) + limit * 1000000))
    while :; do
        t=$(grep -m1 -F -- "$pattern" "$log" | cut -d' ' -f1 || true)
        [ -n "$t" ] && { echo "$t"; return 0; }
        if ! kill -0 "$pid" 2>/dev/null || [ "$(now_us)" -gt "$end" ]; then
            echo "no \"$pattern\" from $*: " >&2
            cat "$work/stderr" >&2
            return 1
        fi
        sleep 0.01
    done
}

stop() {
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    pid=
}

sleep_until() {
    local d=$(($1 - $(now_us)))
    [ "$d" -gt 0 ] && sleep "$(awk -v d="$d" 'BEGIN {printf "%.6f", d / 1e6}')"
    return 0
}

hz=$(getconf CLK_TCK)
cpu_ticks() { awk '{print $14 + $15}' "/proc/$pid/stat"; }
pss_kb() { awk '/^Pss:/ {print $2}' "/proc/$pid/smaps_rollup" 2>/dev/null || echo 0; }

# Nanoseconds on a CPU of the process's sound device thread (none before the device opens).
audio_ns() {
    local t
    for t in /proc/"$pid"/task/*; do
        if [[ $(cat "$t/comm" 2>/dev/null) == SDLAudioP* ]]; then awk '{print $1}' "$t/schedstat"; fi
    done | awk '{s += $1} END {print s + 0}'
}

# CPU % of one core over windows given as pairs of seconds after the time $1 (us).
cpu_over() {
    local base=$1 ticks=0 span=0 a b c0
    shift
    while [ $# -ge 2 ]; do
        a=$1 b=$2
        shift 2
        sleep_until $((base + $(awk -v s="$a" 'BEGIN {printf "%d", s * 1e6}')))
        c0=$(cpu_ticks)
        sleep_until $((base + $(awk -v s="$b" 'BEGIN {printf "%d", s * 1e6}')))
        ticks=$((ticks + $(cpu_ticks) - c0))
        span=$(awk -v s="$span" -v a="$a" -v b="$b" 'BEGIN {print s + b - a}')
    done
    awk -v t="$ticks" -v hz="$hz" -v s="$span" 'BEGIN {printf "%.2f\n", 100 * t / hz / s}'
}

game=("$bin" --assets "$build/assets" --trace)

# Milliseconds from launch to the first frame.
start_ms() {
    launch "$@"
    local t
    t=$(wait_line " frame first" 20)
    stop
    echo $(((t - t0) / 1000))
}

declare -A figures
add() { figures[$1]="${figures[$1]:-} $2"; }
med() { printf '%s\n' ${figures[$1]:-} | median; }

if want start; then
    for _ in $(seq "$runs"); do
        add start_game "$(start_ms "${game[@]}" --scene MainMenu --seconds 3)"
        add start_bare "$(start_ms "$bare" 3)"
        add start_game_nosound "$(SDL_AUDIODRIVER=$no_sound start_ms "${game[@]}" --scene MainMenu --seconds 3)"
        add start_bare_nosound "$(SDL_AUDIODRIVER=$no_sound start_ms "$bare" 3)"
    done
fi

bare_peak=0
if want scenes; then
    for _ in $(seq "$runs"); do
        launch "${game[@]}" --scene MainMenu --seconds 6
        first=$(wait_line " frame first" 20)
        add menu "$(cpu_over "$first" 1.0 4.5)"
        stop
        # The level's clock starts with its first frame; the windows are its game seconds.
        launch "${game[@]}" --scene "$level" --seconds 19
        first=$(wait_line " frame first" 20)
        hint1=$(cpu_over "$first" 4.2 5.8)
        still1=$(cpu_over "$first" 6.2 9.8)
        hint2=$(cpu_over "$first" 10.2 11.8)
        still2=$(cpu_over "$first" 12.2 15.8)
        hint3=$(cpu_over "$first" 16.2 17.8)
        stop
        add hint "$(awk -v a="$hint1" -v b="$hint2" -v c="$hint3" 'BEGIN {printf "%.2f", (a + b + c) / 3}')"
        add still "$(awk -v a="$still1" -v b="$still2" 'BEGIN {printf "%.2f", (a + b) / 2}')"
        launch "$bare" 13
        first=$(wait_line " frame first" 20)
        add bare "$(cpu_over "$first" 1.0 11.0)"
        p=$(pss_kb)
        [ "$p" -gt "$bare_peak" ] && bare_peak=$p
        stop
    done
fi

if want show; then
    for _ in $(seq "$show_runs"); do
        launch "${game[@]}" --scene "$level" --autoplay --seconds 100
        shown=$(wait_line " show $level" 150)
        add show "$(cpu_over "$shown" 1.5 11.5)"
        stop
        launch "$bare" 13
        first=$(wait_line " frame first" 20)
        add bare_show "$(cpu_over "$first" 1.0 11.0)"
        stop
    done
fi

# Both CPU figures of one window: the process's and its sound thread's.
cpu_and_audio() {
    local base=$1 a=$2 b=$3 c0 n0
    sleep_until $((base + $(awk -v s="$a" 'BEGIN {printf "%d", s * 1e6}')))
    c0=$(cpu_ticks) n0=$(audio_ns)
    sleep_until $((base + $(awk -v s="$b" 'BEGIN {printf "%d", s * 1e6}')))
    awk -v c="$(($(cpu_ticks) - c0))" -v n="$(($(audio_ns) - n0))" -v hz="$hz" -v s="$(awk -v a="$a" -v b="$b" 'BEGIN {print b - a}')" \
        'BEGIN {printf "%.3f %.3f\n", 100 * c / hz / s, 100 * n / 1e9 / s}'
}

if want music; then
    for _ in $(seq "$runs"); do
        # Level select comes 5 s after the boot scene, with the music it started.
        launch "${game[@]}" --scene MainMenu --seconds 18
        first=$(wait_line " frame first" 20)
        read -r c a < <(cpu_and_audio "$first" 6.0 16.0)
        add music_on "$c"
        add music_on_audio "$a"
        stop
        launch "${game[@]}" --scene SellectScene --seconds 13
        first=$(wait_line " frame first" 20)
        read -r c a < <(cpu_and_audio "$first" 1.0 11.0)
        add music_off "$c"
        add music_off_audio "$a"
        stop
        launch "$bare" 13
        first=$(wait_line " frame first" 20)
        add bare_music "$(cpu_over "$first" 1.0 11.0)"
        stop
    done
    music_cost=$(awk -v a="$(med music_on_audio)" -v b="$(med music_off_audio)" 'BEGIN {printf "%.3f", a - b}')
fi

peak=0
if want autoplay; then
    # The whole run ends by itself: the last show returns to level select just before this much game time.
    launch "${game[@]}" --scene MainMenu --autoplay --seconds 1080 --pass-log "$work/passes.txt"
    wait_line " frame first" 20 >/dev/null
    while kill -0 "$pid" 2>/dev/null; do
        p=$(pss_kb)
        [ "${p:-0}" -gt "$peak" ] && peak=$p
        echo "$((($(now_us) - t0) / 1000)) ${p:-0}" >>"$work/pss.txt"
        sleep 0.2
    done
    wait "$pid" || { echo "the autoplay run failed:" >&2; cat "$work/stderr" >&2; exit 1; }
    pid=
    [ -n "${KEEP:-}" ] && mkdir -p "$KEEP" && cp "$log" "$KEEP/trace.txt" && cp "$work/passes.txt" "$work/pss.txt" "$KEEP/"
    grep -q " won Level12" "$log" || { echo "the autoplay run did not win Level12" >&2; exit 1; }
    # Lines "<ms> <scene>" for each pass, and "switch <scene> <ms waited>" once a switch has its pictures.
    read -r switch_gap any_gap switch_wait switches < <(awk '
        BEGIN { n = 0; switches = 0; near = 0; any = 0; wait = 0 }
        $1 == "switch" { if ($3 > wait) wait = $3; next }
        { t[n] = $1; scene[n] = $2; n++ }
        END {
            for (i = 1; i < n; i++) {
                g = t[i] - t[i - 1]
                if (g > any) any = g
                if (scene[i] != scene[i - 1]) { switches++; at[switches] = t[i] }
            }
            for (i = 1; i < n; i++) {
                g = t[i] - t[i - 1]
                for (k = 1; k <= switches; k++)
                    if (t[i] > at[k] - 1000 && t[i - 1] < at[k] + 1000 && g > near) near = g
            }
            printf "%.1f %.1f %.1f %d\n", near, any, wait, switches
        }' "$work/passes.txt")
    # How long the last scene's picture stayed on screen at the worst switch: from its last pass to the
    # pass that draws the next scene (the one after its "switch" line, or its first pass where a build
    # logs no switch lines and draws in the switching pass).
    switch_hold=$(awk '
        NR == FNR { if ($1 == "switch") logged = 1; next }
        $1 == "switch" { waiting = 1; next }
        {
            if (prev != "" && $2 != prev) {
                left = last
                if (!logged && $1 - left > worst) worst = $1 - left
            }
            if (waiting) { if ($1 - left > worst) worst = $1 - left; waiting = 0 }
            last = $1; prev = $2
        }
        END { printf "%.1f", worst + 0 }' "$work/passes.txt" "$work/passes.txt")
    launch "$bare" 6 "" "$work/bare-passes.txt"
    wait_line " frame first" 20 >/dev/null
    sleep 3
    p=$(pss_kb)
    [ "$p" -gt "$bare_peak" ] && bare_peak=$p
    wait "$pid" || true
    pid=
    bare_gap=$(awk 'NR > 1 && $1 - last > gap { gap = $1 - last } { last = $1 } END { printf "%.1f", gap }' \
        "$work/bare-passes.txt")
fi

strip -o "$work/stripped" "$bin"
binary=$(stat -c %s "$work/stripped")

row() {  # name game bare unit target
    awk -v n="$1" -v g="$2" -v b="$3" -v u="$4" -v t="$5" 'BEGIN {
        r = b > 0 ? sprintf("%.2fx", g / b) : "-"
        printf "%-28s %9s %-3s %9s %-3s %8s   %s\n", n, g, u, b, u, r, t }'
}
printf '%-28s %13s %13s %8s   %s\n' figure game "bare window" ratio target
if want start; then
    row "start, dummy sound" "$(med start_game)" "$(med start_bare)" ms "<= 1.5x"
    row "start, $no_sound (no card)" "$(med start_game_nosound)" "$(med start_bare_nosound)" ms "<= 1.5x"
fi
if want scenes; then
    bare_cpu=$(med bare)
    row "menu (MainMenu)" "$(med menu)" "$bare_cpu" % "<= 5 %"
    row "still ($level)" "$(med still)" "$bare_cpu" % "<= 1 %"
    row "hint finger ($level)" "$(med hint)" "$bare_cpu" % "<= 10 %"
fi
want show && row "victory show" "$(med show)" "$(med bare_show)" % "<= 15 %"
if want music; then
    row "level select, music" "$(med music_on)" "$(med bare_music)" % ""
    row "level select, no music" "$(med music_off)" "$(med bare_music)" % ""
    row "sound thread, music" "$(med music_on_audio)" "$(med bare_music)" % ""
    row "sound thread, no music" "$(med music_off_audio)" "$(med bare_music)" % ""
    row "making the music" "$music_cost" "$(med bare_music)" % "<= 0.5 %"
fi
if want autoplay; then
    row "peak pss, autoplay" "$(awk -v k="$peak" 'BEGIN {printf "%.1f", k / 1024}')" \
        "$(awk -v k="$bare_peak" 'BEGIN {printf "%.1f", k / 1024}')" MB "<= 32 MB"
    row "loop gap at $switches switches" "$switch_gap" "$bare_gap" ms "<= 33 ms"
    row "loop gap anywhere" "$any_gap" "$bare_gap" ms ""
    row "longest switch wait" "$switch_wait" "-" ms "(pictures of the next scene)"
    row "longest hold at a switch" "$switch_hold" "$bare_gap" ms "(no new frame meanwhile)"
fi
printf '%-28s %9s KB\n' "binary (stripped)" "$((binary / 1024))"
echo "runs:"
for k in start_game start_bare start_game_nosound start_bare_nosound menu still hint bare show bare_show \
    music_on music_off music_on_audio music_off_audio bare_music; do
    [ -n "${figures[$k]:-}" ] && echo "  $k:${figures[$k]}"
done
exit 0
