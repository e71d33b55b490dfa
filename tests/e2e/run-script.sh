#!/usr/bin/env bash
# Starts ./run.sh as a newcomer would, sees its windows, and checks that each way of stopping it leaves nothing behind.
# It makes the release build, so it is a step of CI and not one of the tests.
set -euo pipefail
cd "$(dirname "$0")/../.."
source tests/e2e/desktop.sh
export BRISCOLA_STATE=$work/state

status_of() {
    "$@" >>"$work/refusals.log" 2>&1 && echo 0 || echo $?
}

windows_are_open() {
    is_running "$script" || fail "run.sh has ended"
    has_windows "$1"
}

# start WINDOWS [ARGUMENT]
start() {
    spawn ./run.sh "${@:2}" >"$work/run.log" 2>&1
    script=$spawned
    patience=3600 await "$1 windows" windows_are_open "$1"
    programs=$(pgrep --parent "$script" briscola)
    expect "the programs running" "$(wc -l <<<"$programs")" $(($1 + 1))

    local window x width edge=0
    while read -r x _ width _; do
        ((x >= edge)) || fail "the windows overlap"
        edge=$((x + width))
    done < <(for window in $(app_windows); do geometry_of "$window"; done | sort -n)
    ((edge <= 1920)) || fail "a window is off the screen"
}

is_closed() {
    ! keys "$1" key Escape 2>/dev/null
}

# expect_end STATUS
expect_end() {
    local program status=0
    await "run.sh to end" has_ended "$script"
    wait "$script" || status=$?
    expect "the status of run.sh" $status "$1"
    for program in $programs; do
        has_ended "$program" || fail "process $program is still running"
    done
}

expect "the status for a wrong argument" "$(status_of ./run.sh 3)" 2
expect "the status without a display" "$(status_of env -u DISPLAY -u WAYLAND_DISPLAY ./run.sh)" 1

start_desktop 1920x1080
start 2
expect "the status of a second run.sh" "$(status_of ./run.sh)" 1
address=$(<"$BRISCOLA_STATE/server.log")
kill -INT "$script"
expect_end 130

start 4 4
expect "the server of the second run" "$(<"$BRISCOLA_STATE/server.log")" "$address"
kill -TERM "$script"
expect_end 143

start_server build/release/bin/briscola-server "$work/squatter.log" "$(<"$BRISCOLA_STATE/port")" --db :memory:
start 2
grep -q "is taken" "$work/run.log" || fail "run.sh does not say that its port is taken"
for window in $(app_windows); do
    # Whatever is open, a few presses of Back end the app.
    await "a window to close" is_closed "$window"
done
expect_end 0
echo "run.sh opens its windows and stops cleanly."
