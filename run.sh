#!/usr/bin/env bash
# Builds the app and the server, and opens a window for each player of one game on this machine.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/packages.sh
source scripts/processes.sh

state=${BRISCOLA_STATE:-.local}
bin=build/release/bin
usage="Usage: ./run.sh [2|4]
Opens two windows for a game of 1 vs 1, or four for 2 vs 2, on a server of their own.
Accounts, points and logs are kept in $state/ (BRISCOLA_STATE names another place)."

fail() {
    echo "run.sh: $*" >&2
    exit 1
}

read_arguments() {
    case "$#:${1:-}" in
    0: | 1:2 | 1:4) players=${1:-2} ;;
    1:-h | 1:--help) echo "$usage" && exit ;;
    *) echo "$usage" >&2 && exit 2 ;;
    esac
}

build() {
    echo "Building; the first time, this takes a few minutes."
    cmake --preset release >"$state/configure.log" 2>&1 || { cat "$state/configure.log" >&2 && fail "cmake failed"; }
    spawn cmake --build --preset release --target briscola briscola-server
    wait "$spawned" || fail "the build failed"
}

serve_on() {
    start_server $bin/briscola-server "$state/server.log" "$1" --db "$state/briscola.db" --poll-ms 200
}

# A window's saved account belongs to the server's address, so the port of the first run is kept.
serve() {
    local port=8080
    [ ! -s "$state/port" ] || port=$(<"$state/port")
    serve_on "$port" || serve_on 0 || fail "the server did not start: $(<"$state/server.log")"
    if [ ! -s "$state/port" ]; then
        echo "$server_port" >"$state/port"
    elif [ "$server_port" != "$port" ]; then
        echo "Port $port is taken, so this run uses $server_port. Saved accounts come back once $port is free again."
    fi
}

open_windows() {
    local player
    windows=()
    for ((player = 1; player <= players; player++)); do
        BRISCOLA_WINDOW=$player/$players spawn $bin/briscola --server "$server_url" --profile "$state/player$player" \
            >"$state/player$player.log" 2>&1
        windows+=("$spawned")
    done
}

wait_for_windows() {
    local index
    for index in "${!windows[@]}"; do
        while is_running "${windows[index]}"; do
            is_running "$server" || fail "the server has stopped; see $state/server.log"
            sleep 0.3
        done
        wait "${windows[index]}" || fail "a window has failed: $(tail -n 5 "$state/player$((index + 1)).log")"
    done
}

read_arguments "$@"
[ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] ||
    fail "there is no display for the windows. Run this from a desktop, or over ssh -X; ./test.sh needs no display."

mkdir -p "$state"
exec 9>"$state/lock"
flock --nonblock 9 || fail "it is already running here; close its windows first"

install_packages run
# The lock stays with this script: a browser that a window opens may live on.
{
    build
    serve
    open_windows
} 9>&-

versus=$((players / 2))
echo "In each window, type a name or tap \"Accedi con un account\". For a guest: \"Annulla\", \"Riprova\", \"Gioca come ospite\"."
echo "Then tap \"Gioca ${versus}v$versus\" and \"Gioca Subito\" in all of them. Escape is Back."
echo "Close the windows or press Ctrl-C to stop. Accounts and points are kept in $state/."
wait_for_windows
