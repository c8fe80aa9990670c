#!/usr/bin/env bash
# Measures the windowed game as users get it on a machine without a GPU: under Xvfb, with the renderer the
# game chooses by itself (no SDL_RENDER_DRIVER), beside the same game forced onto SDL's software renderer
# and two bare SDL2 windows (bench/frontend/BareWindow.c, cleared and presented at 60 Hz) measured in the
# same run: "bare sw", SDL's software renderer with its picture passed as shared memory
# (SDL_FRAMEBUFFER_ACCELERATION=0), and "bare default", what a plain SDL program gets (here OpenGL drawn on
# the CPU by llvmpipe). Every figure is printed with its ratios to the two bare windows, and the game's
# default beside its forced software renderer.
#   start       wall time from launch to the first presented frame (the trace line "frame first"), with
#               SDL's dummy sound device and with ALSA on a machine without a sound card (NO_SOUND [alsa]);
#               "cold" with the game's raster cache emptied before, "warm" the start right after it
#   menu        CPU % of one core on MainMenu (the turning sun), 1.0-4.5 s after its first frame
#   chest       CPU % of one core on Level6Chest (stars that spin for ever), 1.0-3.9 s, before its hint
#   still       CPU % of one core in Level1Shadow while nothing moves (6.8-9.8 s and 12.8-15.8 s: each hint
#               has drawn its last frame, the finger faded out, 0.15 s before)
#   hint        CPU % of one core in Level1Shadow while the hint finger runs (4.2-5.8, 10.2-11.8, 16.2-17.8 s)
#   show        CPU % of one core over 10 s of Level1Shadow's victory show (from 1.5 s after it starts)
#   autoplay    a whole autoplay run from boot through all twelve levels and back to level select (about
#               18 minutes), default and software side by side: the victory show of every level (CPU %
#               of one core from 1.5 to 11.5 s after it starts), PSS (median and peak, from
#               /proc/PID/smaps_rollup every 0.2 s), and from --pass-log the switches whose longest loop
#               pass (within a second of the switch) is over 33 ms, each named with its longest pass and
#               when that ended from the switch's first pass, and the median of the switches' longest
#               passes; with BASE, that build's two autoplay runs go side by side with these, for the
#               switches before and after
#   music       CPU % of one core in level select with the music playing (booted from MainMenu, which
#               holds the music) and without it (started at SellectScene, so no music object exists), 10 s
#               each, on the game's own renderer; and the same for the sound device's thread alone (SDL's
#               "SDLAudioP" thread on the dummy device, from its schedstat), whose difference is what making
#               the music costs (target <= 0.5 %)
#   binary      size of the stripped binary
# CPU and start figures are medians of RUNS runs (SHOW_RUNS for the show); the kinds alternate so all see
# the same machine.
# Usage: bench/frontend/measure.sh [build-dir]
# Settings through the environment (defaults in brackets): RUNS [5]  SHOW_RUNS [3]  NO_SOUND [alsa]
#   BASE   another build folder (the one before a change) whose start, scene and show figures are measured
#          in the same runs, on its own renderer choice, and printed as "..., base" rows [none]
#   PARTS  which figures to measure, any of "start scenes show music autoplay" [all five]
#   KEEP   a folder to keep the autoplay runs' traces, pass logs and samples in [none]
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
base=${BASE:-}
[ -z "$base" ] || [ -x "$base/littlehands" ] || { echo "no $base/littlehands: build the base first" >&2; exit 1; }
want() { [[ $parts == *" $1 "* ]]; }

work=$(mktemp -d)
xvfb_pid=
pid=
cleanup() {
    [ -n "$pid" ] && kill "$pid" 2>/dev/null || true
    jobs -p | xargs -r kill 2>/dev/null || true
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

# shellcheck disable=SC2046
cc -O2 -o "$work/bare-window" bench/frontend/BareWindow.c $(pkg-config --cflags --libs sdl2)
bare=$work/bare-window

source bench/xvfb.sh
start_xvfb 1280x720 "$work"
# What users get: the game's own choice. The software kind sets it for its own runs only.
unset SDL_RENDER_DRIVER
# The game's pictures kept on disk between runs go to a folder of this run's own.
export XDG_CACHE_HOME=$work/cache
# SDL's dummy sound device stands in for a sound card, so the mixer's work is counted and the search for
# a card that this machine lacks is not (but for the start without a sound device).
export SDL_AUDIODRIVER=dummy

now_us() { echo "${EPOCHREALTIME/./}"; }
median() { sort -n | awk '{a[NR]=$1} END {if (NR % 2) print a[(NR+1)/2]; else printf "%.2f\n", (a[NR/2]+a[NR/2+1])/2}'; }
stamp() { while IFS= read -r line; do printf '%s %s\n' "${EPOCHREALTIME/./}" "$line"; done; }

# Becomes the program of a kind (run it in a background subshell, whose process id is then the
# program's): game kinds get the game's arguments, bare kinds the seconds and a pass log.
#   run_kind KIND ARGS...   KIND one of: game (default choice), gamesw, base (BASE's build), basesw,
#                           baresw, baredefault
run_kind() {
    local kind=$1
    shift
    case $kind in
    game) exec "$bin" --assets "$build/assets" --trace "$@" ;;
    gamesw) SDL_RENDER_DRIVER=software exec "$bin" --assets "$build/assets" --trace "$@" ;;
    base) exec "$base/littlehands" --assets "$base/assets" --trace "$@" ;;
    basesw) SDL_RENDER_DRIVER=software exec "$base/littlehands" --assets "$base/assets" --trace "$@" ;;
    baresw) exec "$bare" "$1" "" "${2:-}" software ;;
    baredefault) exec "$bare" "$1" "" "${2:-}" default ;;
    esac
}

# Starts a kind in the background with its standard output stamped, line by line, with the wall time in
# microseconds into $log; sets $pid and $t0, the launch time.
launch() {
    log=$work/run.log
    : >"$log"
    t0=$(now_us)
    run_kind "$@" > >(stamp >"$log") 2>"$work/stderr" &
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
            echo "no \"$pattern\": " >&2
            cat "$work/stderr" >&2
            return 1
        fi
        sleep 0.005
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
cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat" 2>/dev/null || echo 0; }
# Nanoseconds on a CPU of all the process's threads: the scene windows are a few seconds long, where the
# clock ticks of /proc/PID/stat (10 ms each) would round a figure of 1% by a sixth. The game's threads (the
# rasteriser's, the sound device's) live as long as it does, so none is lost inside a window.
cpu_ns() { cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{s += $1} END {printf "%.0f\n", s}'; }
pss_kb() { awk '/^Pss:/ {print $2}' "/proc/$1/smaps_rollup" 2>/dev/null || echo 0; }

# CPU % of one core over windows given as pairs of seconds after the time $1 (us).
cpu_over() {
    local base=$1 ns=0 span=0 a b c0
    shift
    while [ $# -ge 2 ]; do
        a=$1 b=$2
        shift 2
        sleep_until $((base + $(awk -v s="$a" 'BEGIN {printf "%d", s * 1e6}')))
        c0=$(cpu_ns "$pid")
        sleep_until $((base + $(awk -v s="$b" 'BEGIN {printf "%d", s * 1e6}')))
        ns=$((ns + $(cpu_ns "$pid") - c0))
        span=$(awk -v s="$span" -v a="$a" -v b="$b" 'BEGIN {print s + b - a}')
    done
    awk -v n="$ns" -v s="$span" 'BEGIN {printf "%.2f\n", 100 * n / 1e9 / s}'
}

# Nanoseconds on a CPU of the process's sound device thread (none before the device opens).
audio_ns() {
    local t
    for t in /proc/"$pid"/task/*; do
        if [[ $(cat "$t/comm" 2>/dev/null) == SDLAudioP* ]]; then awk '{print $1}' "$t/schedstat"; fi
    done | awk '{s += $1} END {printf "%.0f\n", s}'
}

# Both CPU figures of one window between two seconds after the time $1 (us): the process's and its
# sound thread's.
cpu_and_audio() {
    local base=$1 a=$2 b=$3 c0 n0
    sleep_until $((base + $(awk -v s="$a" 'BEGIN {printf "%d", s * 1e6}')))
    c0=$(cpu_ns "$pid") n0=$(audio_ns)
    sleep_until $((base + $(awk -v s="$b" 'BEGIN {printf "%d", s * 1e6}')))
    awk -v c="$(($(cpu_ns "$pid") - c0))" -v n="$(($(audio_ns) - n0))" -v s="$(awk -v a="$a" -v b="$b" 'BEGIN {print b - a}')" \
        'BEGIN {printf "%.3f %.3f\n", 100 * c / 1e9 / s, 100 * n / 1e9 / s}'
}

declare -A figures
add() { figures[$1]="${figures[$1]:-} $2"; }
med() { printf '%s\n' ${figures[$1]:-} | median; }

game_kinds="game gamesw"
# The kinds the start, scene and show figures are measured for.
compared_kinds="$game_kinds${base:+ base}"
bare_kinds="baresw baredefault"
# The kinds of the whole autoplay runs, side by side.
autoplay_kinds="$game_kinds${base:+ base basesw}"

# Milliseconds from launch to the first frame; with KEEP_RUNNING set the program runs to its end (a cold
# start then leaves its pictures in the cache, as a user's run would).
start_ms() {
    launch "$@"
    local t
    t=$(wait_line " frame first" 20)
    if [ -n "${KEEP_RUNNING:-}" ]; then wait "$pid" 2>/dev/null || true; pid=; else stop; fi
    echo $(((t - t0) / 1000))
}

if want start; then
    for _ in $(seq "$runs"); do
        for k in $compared_kinds; do
            for s in "" nosound_; do
                sound=$SDL_AUDIODRIVER
                [ -n "$s" ] && sound=$no_sound
                rm -rf "$XDG_CACHE_HOME"
                add "cold_$s$k" "$(KEEP_RUNNING=1 SDL_AUDIODRIVER=$sound start_ms "$k" --scene MainMenu --seconds 1)"
                add "warm_$s$k" "$(SDL_AUDIODRIVER=$sound start_ms "$k" --scene MainMenu --seconds 3)"
            done
        done
        for k in $bare_kinds; do
            add "start_$k" "$(start_ms "$k" 3)"
            add "start_nosound_$k" "$(SDL_AUDIODRIVER=$no_sound start_ms "$k" 3)"
        done
    done
fi

if want scenes; then
    for _ in $(seq "$runs"); do
        for k in $compared_kinds; do
            launch "$k" --scene MainMenu --seconds 6
            first=$(wait_line " frame first" 20)
            add "menu_$k" "$(cpu_over "$first" 1.0 4.5)"
            stop
            launch "$k" --scene Level6Chest --seconds 5
            first=$(wait_line " frame first" 20)
            add "chest_$k" "$(cpu_over "$first" 1.0 3.9)"
            stop
            # The level's clock starts with its first frame; the windows are its game seconds.
            launch "$k" --scene "$level" --seconds 19
            first=$(wait_line " frame first" 20)
            hint1=$(cpu_over "$first" 4.2 5.8)
            still1=$(cpu_over "$first" 6.8 9.8)
            hint2=$(cpu_over "$first" 10.2 11.8)
            still2=$(cpu_over "$first" 12.8 15.8)
            hint3=$(cpu_over "$first" 16.2 17.8)
            stop
            add "hint_$k" "$(awk -v a="$hint1" -v b="$hint2" -v c="$hint3" 'BEGIN {printf "%.2f", (a + b + c) / 3}')"
            add "still_$k" "$(awk -v a="$still1" -v b="$still2" 'BEGIN {printf "%.2f", (a + b) / 2}')"
        done
    done
fi

# The bare windows every CPU and PSS figure is a ratio to, measured whenever one of those is.
if want scenes || want show || want music || want autoplay; then
    for _ in $(seq "$runs"); do
        for k in $bare_kinds; do
            launch "$k" 13
            first=$(wait_line " frame first" 20)
            add "cpu_$k" "$(cpu_over "$first" 1.0 11.0)"
            add "pss_$k" "$(pss_kb "$pid")"
            stop
        done
    done
fi

if want show; then
    for _ in $(seq "$show_runs"); do
        for k in $compared_kinds; do
            launch "$k" --scene "$level" --autoplay --seconds 100
            shown=$(wait_line " show $level" 150)
            add "show_$k" "$(cpu_over "$shown" 1.5 11.5)"
            stop
        done
    done
fi

if want music; then
    for _ in $(seq "$runs"); do
        # Level select comes 5 s after the boot scene, with the music it started.
        launch game --scene MainMenu --seconds 18
        first=$(wait_line " frame first" 20)
        read -r c a < <(cpu_and_audio "$first" 6.0 16.0)
        add music_on "$c"
        add music_on_audio "$a"
        stop
        launch game --scene SellectScene --seconds 13
        first=$(wait_line " frame first" 20)
        read -r c a < <(cpu_and_audio "$first" 1.0 11.0)
        add music_off "$c"
        add music_off_audio "$a"
        stop
    done
    music_cost=$(awk -v a="$(med music_on_audio)" -v b="$(med music_off_audio)" 'BEGIN {printf "%.3f", a - b}')
fi

# A whole autoplay run of a kind, on its own: its stamped trace, pass log and samples ("us ticks pss_kb"
# every 0.2 s) go to $work/KIND.*.
autoplay_run() {
    local k=$1 p
    run_kind "$k" --scene MainMenu --autoplay --seconds 1080 --pass-log "$work/$k.passes" \
        > >(stamp >"$work/$k.trace") 2>"$work/$k.stderr" &
    p=$!
    while kill -0 "$p" 2>/dev/null; do
        echo "$(now_us) $(cpu_ticks "$p") $(pss_kb "$p")" >>"$work/$k.samples"
        sleep 0.2
    done
    wait "$p" || { echo "the $k autoplay run failed:" >&2; cat "$work/$k.stderr" >&2; return 1; }
    grep -q " won Level12" "$work/$k.trace" || { echo "the $k autoplay run did not win Level12" >&2; return 1; }
}

# CPU % of one core of every victory show of a kind's autoplay run: "LEVEL %" lines.
show_cpu() {
    local k=$1
    awk -v hz="$hz" '
        NR == FNR { if ($3 == "show") { n++; name[n] = $4; at[n] = $1 } ; next }
        { t[m] = $1; c[m] = $2; m++ }
        # ticks at a wall time, between the samples around it
        function ticks(w,   i) {
            for (i = 1; i < m; i++) if (t[i] >= w) return c[i - 1] + (c[i] - c[i - 1]) * (w - t[i - 1]) / (t[i] - t[i - 1])
            return c[m - 1]
        }
        END { for (i = 1; i <= n; i++) printf "%s %.2f\n", name[i], 100 * (ticks(at[i] + 11.5e6) - ticks(at[i] + 1.5e6)) / hz / 10 }
    ' "$work/$k.trace" "$work/$k.samples"
}

# The switches of a pass log, and how many had a loop pass over 33 ms within a second of them:
# "switches over33 longest_ms median_ms", then a line "SCENE MS at +MS" for each switch over 33 ms (its
# longest pass, and when that pass ended from the first pass of the switch's scene).
switch_gaps() {
    # n starts at 0: left unset, the first pass went in under "" and the window's opening counted as a
    # switch, over 33 ms from its first pass.
    awk '
        BEGIN { n = 0 }
        $1 == "switch" { next }
        { t[n] = $1; scene[n] = $2; n++ }
        END {
            for (i = 1; i < n; i++) if (scene[i] != scene[i - 1]) { at[++s] = t[i]; to[s] = scene[i] }
            for (k = 1; k <= s; k++) {
                worst = 0
                for (i = 1; i < n; i++)
                    if (t[i] > at[k] - 1000 && t[i - 1] < at[k] + 1000 && t[i] - t[i - 1] > worst) {
                        worst = t[i] - t[i - 1]
                        when = t[i] - at[k]
                    }
                w[k] = worst
                if (worst > 33) list = list sprintf("%s %.1f at %+.0f\n", to[k], worst, when)
                if (worst > 33) over++
                if (worst > longest) longest = worst
            }
            # the median of the switches longest passes
            for (i = 1; i <= s; i++)
                for (j = i + 1; j <= s; j++)
                    if (w[j] < w[i]) { x = w[i]; w[i] = w[j]; w[j] = x }
            median = s % 2 ? w[(s + 1) / 2] : (w[s / 2] + w[s / 2 + 1]) / 2
            printf "%d %d %.1f %.1f\n%s", s, over + 0, longest, median, list
        }' "$1"
}

if want autoplay; then
    # Waited for by their ids: a bare wait would also wait for the X server.
    runs_started=()
    for k in $autoplay_kinds; do
        autoplay_run "$k" &
        runs_started+=($!)
    done
    for p in "${runs_started[@]}"; do wait "$p" || exit 1; done
    for k in $autoplay_kinds; do
        [ -n "${KEEP:-}" ] && mkdir -p "$KEEP" && cp "$work/$k".{trace,passes,samples} "$KEEP/"
        show_cpu "$k" >"$work/$k.shows"
        switch_gaps "$work/$k.passes" >"$work/$k.switches"
        add "pssmed_$k" "$(awk '$3 > 0 {print $3 / 1024}' "$work/$k.samples" | median)"
        add "psspeak_$k" "$(awk '$3 > p {p = $3} END {printf "%.1f", p / 1024}' "$work/$k.samples")"
    done
fi

strip -o "$work/stripped" "$bin"
binary=$(stat -c %s "$work/stripped")

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (a != "" && b > 0) printf "%.2fx", a / b; else printf "-" }'; }
printf '%-26s %9s %9s %9s %9s  %8s %8s %8s\n' figure default software "bare sw" "bare def" "def/sw" "/bare sw" "/bare def"
# row NAME UNIT DEFAULT SOFTWARE BARESW BAREDEFAULT
row() {
    printf '%-26s %9s %9s %9s %9s  %8s %8s %8s\n' "$1 ($2)" "$3" "$4" "$5" "$6" "$(ratio "$3" "$4")" \
        "$(ratio "$3" "$5")" "$(ratio "$3" "$6")"
}
if want start; then
    for s in "" nosound_; do
        what="start${s:+, $no_sound}"
        row "$what, cold" ms "$(med "cold_${s}game")" "$(med "cold_${s}gamesw")" \
            "$(med "start_${s}baresw")" "$(med "start_${s}baredefault")"
        row "$what, warm" ms "$(med "warm_${s}game")" "$(med "warm_${s}gamesw")" \
            "$(med "start_${s}baresw")" "$(med "start_${s}baredefault")"
        if [ -n "$base" ]; then
            row "$what, cold, base" ms "$(med "cold_${s}base")" "" "$(med "start_${s}baresw")" \
                "$(med "start_${s}baredefault")"
            row "$what, warm, base" ms "$(med "warm_${s}base")" "" "$(med "start_${s}baresw")" \
                "$(med "start_${s}baredefault")"
        fi
    done
fi
bare_sw_cpu=$(med cpu_baresw)
bare_def_cpu=$(med cpu_baredefault)
if want scenes; then
    row "menu (MainMenu)" % "$(med menu_game)" "$(med menu_gamesw)" "$bare_sw_cpu" "$bare_def_cpu"
    row "chest (Level6Chest)" % "$(med chest_game)" "$(med chest_gamesw)" "$bare_sw_cpu" "$bare_def_cpu"
    row "still ($level)" % "$(med still_game)" "$(med still_gamesw)" "$bare_sw_cpu" "$bare_def_cpu"
    row "hint finger ($level)" % "$(med hint_game)" "$(med hint_gamesw)" "$bare_sw_cpu" "$bare_def_cpu"
    if [ -n "$base" ]; then
        row "menu, base" % "$(med menu_base)" "" "$bare_sw_cpu" "$bare_def_cpu"
        row "chest, base" % "$(med chest_base)" "" "$bare_sw_cpu" "$bare_def_cpu"
        row "still, base" % "$(med still_base)" "" "$bare_sw_cpu" "$bare_def_cpu"
        row "hint finger, base" % "$(med hint_base)" "" "$bare_sw_cpu" "$bare_def_cpu"
    fi
fi
if want music; then
    row "level select, music" % "$(med music_on)" "" "$bare_sw_cpu" "$bare_def_cpu"
    row "level select, no music" % "$(med music_off)" "" "$bare_sw_cpu" "$bare_def_cpu"
    row "sound thread, music" % "$(med music_on_audio)" "" "$bare_sw_cpu" "$bare_def_cpu"
    row "sound thread, no music" % "$(med music_off_audio)" "" "$bare_sw_cpu" "$bare_def_cpu"
    row "making the music" % "$music_cost" "" "$bare_sw_cpu" "$bare_def_cpu"
fi
want show && row "show ($level)" % "$(med show_game)" "$(med show_gamesw)" "$bare_sw_cpu" "$bare_def_cpu"
want show && [ -n "$base" ] && row "show, base" % "$(med show_base)" "" "$bare_sw_cpu" "$bare_def_cpu"
if want autoplay; then
    while read -r name cpu; do
        row "show $name, autoplay" % "$cpu" "$(awk -v n="$name" '$1 == n {print $2}' "$work/gamesw.shows")" \
            "$bare_sw_cpu" "$bare_def_cpu"
    done <"$work/game.shows"
    bare_sw_pss=$(awk -v k="$(med pss_baresw)" 'BEGIN {if (k != "") printf "%.1f", k / 1024}')
    bare_def_pss=$(awk -v k="$(med pss_baredefault)" 'BEGIN {if (k != "") printf "%.1f", k / 1024}')
    row "pss median, autoplay" MB "$(med pssmed_game)" "$(med pssmed_gamesw)" "$bare_sw_pss" "$bare_def_pss"
    row "pss peak, autoplay" MB "$(med psspeak_game)" "$(med psspeak_gamesw)" "$bare_sw_pss" "$bare_def_pss"
    echo "switches with a loop pass over 33 ms:"
    for k in $autoplay_kinds; do
        case $k in
        game) name=default ;;
        gamesw) name=software ;;
        base) name="default, base" ;;
        basesw) name="software, base" ;;
        esac
        read -r switches over33 longest median <"$work/$k.switches"
        echo "  $name: $over33 of $switches (longest $longest ms, median of the switches' longest $median ms)"
        tail -n +2 "$work/$k.switches" | sed 's/^/    /'
    done
fi
printf '%-26s %9s KB\n' "binary (stripped)" "$((binary / 1024))"
echo "runs:"
for k in "${!figures[@]}"; do echo "  $k:${figures[$k]}"; done | sort
exit 0
