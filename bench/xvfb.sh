# Sourced by the bench scripts: a private X server on a free display number, so figures and pictures do
# not depend on a desktop.
#   start_xvfb SIZE DIR [more Xvfb options]   a WIDTHxHEIGHT screen, its log and display number in DIR;
#                                             sets xvfb_pid and exports DISPLAY
start_xvfb() {
    local size=$1 dir=$2
    shift 2
    exec 9>"$dir/display"
    Xvfb -displayfd 9 -screen 0 "${size}x24" "$@" -nolisten tcp >"$dir/xvfb.log" 2>&1 &
    xvfb_pid=$!
    for _ in $(seq 100); do
        [ -s "$dir/display" ] && break
        sleep 0.05
    done
    DISPLAY=":$(head -n1 "$dir/display")"
    export DISPLAY
}
