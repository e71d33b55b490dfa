#!/usr/bin/env bash
# Measures the release build of the app at 720x1280, in a real window on a private X server and against a local server,
# and prints each figure beside its target. It takes about two minutes, and exits with 1 when a target is missed.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/packages.sh
source bench/report.sh
source tests/e2e/desktop.sh
source tests/e2e/player.sh

: "${LAUNCHES:=9}" "${IDLE_SECONDS:=30}"
bin=$bench_programs

microseconds() {
    echo "${EPOCHREALTIME/./}"
}

median_of() {
    printf '%s\n' "$@" | sort -n | sed -n "$(($# / 2 + 1))p"
}

open_developer() {
    open_app developer 1/2 $bin/briscola quorvali_debug=1
}

# Both times run from the launch until the pixels are on the screen; looking for them adds a few milliseconds.
measure_launch() {
    heading "Launch with the debug sign-in, median of $LAUNCHES"
    local launch start to_window=() to_home=()
    for ((launch = 0; launch < LAUNCHES; launch++)); do
        quit_app developer
        await "an empty screen" sees developer 5 5 'g == 0'
        start=$(microseconds)
        open_developer
        poll_seconds=0.002 await "the window" sees developer 5 5 'g > r + 20'
        to_window+=($(($(microseconds) - start)))
        poll_seconds=0.002 await_screen developer home
        to_home+=($(($(microseconds) - start)))
        await "the window" find_window developer
    done
    report "window painted" "$(median_of "${to_window[@]}") / 1000" ms '<=' 200
    report "home screen painted" "$(median_of "${to_home[@]}") / 1000" ms '<=' 400
}

# User and system time of the whole process, in clock ticks. Unlike a sum over its threads, this keeps the time of
# threads that have ended meanwhile.
cpu_ticks() {
    sed 's/.*) //' "/proc/${process[developer]}/stat" | awk '{ print $12 + $13 }'
}

measure_idle() {
    heading "Home screen left alone for $IDLE_SECONDS s"
    local before
    # The screen lays itself out twice more in its first second.
    sleep 2
    before=$(cpu_ticks)
    sleep "$IDLE_SECONDS"
    report "share of one core" "($(cpu_ticks) - $before) * 100 / $(getconf CLK_TCK) / $IDLE_SECONDS" % '<' 1
}

measure_game() {
    heading "One whole game"
    open_app Anna 2/2 $bin/briscola
    sign_in_by_name Anna
    play_game Anna developer
    report "peak memory, from a first launch" "$(awk '/VmHWM/ { print $2 / 1024 }' "/proc/${process[Anna]}/status")" MB '<' 120
}

install_packages run test
build_benchmarks briscola briscola-server

start_desktop 1500x1340
start_server $bin/briscola-server "$work/server.log" 0 --db "$work/briscola.db" --poll-ms 200 --allow-debug-login
open_developer
await "the window" find_window developer
accept_terms developer
measure_launch
measure_idle
measure_game
exit $missed
