#!/usr/bin/env bash
# Holds crowds of silent connections open against briscola-server on SQLite, from several processes, and times a game
# played meanwhile against one played without them. It takes about two minutes, and exits with 1 when a target is
# missed. The variables below can be set in the environment; SERVER names another build of the server to measure.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/packages.sh
source bench/report.sh

: "${SILENT:=20000}" "${HOLDERS:=4}" "${HOLD_SECONDS:=75}" "${THREADS:=4}"
bin=$bench_programs
work=$(mktemp -d)
children=()
trap 'kill "${children[@]}" 2>/dev/null || true; wait; rm -rf "$work"' EXIT

install_packages run bench
build_benchmarks briscola-server briscola-connections-bench
: "${SERVER:=$bin/briscola-server}"
ulimit -n "$(ulimit -Hn)"

"$SERVER" --listen 127.0.0.1:0 --db "$work/briscola.db" --threads "$THREADS" >"$work/server.out" 2>&1 &
server=$!
children+=("$server")
await_server "$server" "$work/server.out"

# report_game TITLE: plays a game and reports its figures.
report_game() {
    local requests failures median p99 worst
    read -r requests failures median p99 worst <<<"$($bin/briscola-connections-bench play "$port")"
    heading "$1"
    report requests "$requests" ''
    report "failed requests" "$failures" '' '==' 0
    report "latency, median" "$median" ms
    report "latency, p99" "$p99" ms '<' 50
    report "latency, worst" "$worst" ms
}

report_game "A game on an idle server"

for ((i = 0; i < HOLDERS; ++i)); do
    $bin/briscola-connections-bench hold "$port" $((SILENT / HOLDERS)) "$HOLD_SECONDS" >"$work/holder$i.out" &
    children+=($!)
done
sleep 15
files=$(find "/proc/$server/fd" -mindepth 1 | wc -l)
report_game "A game beside $SILENT silent connections from $HOLDERS processes"
report "open files of the server before it" "$files" ''
wait "${children[@]:1}"
read -r open ended <<<"$(awk '{ open += $1; ended += $2 } END { print open, ended }' "$work"/holder*.out)"
report "silent connections open at the end" "$open" ''
report "silent connections ended by the server" "$ended" ''
# A line that comes again is counted, and its count said once a minute.
report "lines in the server's log, but counts" "$(grep -vc ' more times\? within a minute)$' "$work/server.out")" '' '<=' 3
exit $missed
