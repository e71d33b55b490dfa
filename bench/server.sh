#!/usr/bin/env bash
# Measures briscola-server on SQLite over loopback and prints each figure beside its target. It takes about five
# minutes, and exits with 1 when a target is missed. The variables below can be set in the environment.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/packages.sh
source bench/report.sh
export PATH=$PATH:/usr/sbin

: "${ACCOUNTS:=100000}" "${PLAYERS:=10000}" "${PLAY_SECONDS:=120}" "${THREADS:=4}" "${NGINX_PORT:=18180}"
: "${ENTRANTS:=20000}" "${FETCHERS:=32}" "${FETCH_SECONDS:=20}"
bin=$bench_programs
work=$(mktemp -d)
children=()
trap 'kill "${children[@]}" 2>/dev/null || true; wait; rm -rf "$work"' EXIT

# start_server DB: every player of a benchmark signs up from this machine.
start_server() {
    rm -f "$work/server.out"
    $bin/briscola-server --listen 127.0.0.1:0 --db "$1" --threads "$THREADS" --sign-ups 0 >"$work/server.out" &
    server=$!
    children+=("$server")
    until grep -qs listening "$work/server.out"; do
        kill -0 "$server"
        sleep 0.1
    done
    port=$(sed -E 's|.*:([0-9]+)/.*|\1|' "$work/server.out")
}

start_nginx() {
    cat >"$work/nginx.conf" <<CONF
daemon off;
worker_processes $THREADS;
pid $work/nginx.pid;
events { worker_connections 1024; }
http {
    access_log off;
    keepalive_requests 100000000;
    $(printf "%s_temp_path $work;\n" client_body fastcgi proxy scgi uwsgi)
    server {
        listen 127.0.0.1:$NGINX_PORT reuseport;
        location / { return 200 "-2=0"; }
    }
}
CONF
    nginx -e stderr -p "$work/nginx" -c "$work/nginx.conf" &
    children+=($!)
    sleep 1
}

# Prints the requests a second that wrk gets out of the port $1, or fails if any of them failed.
request_rate() {
    wrk --threads "$THREADS" --connections 64 --duration 10s --script "$work/poll.lua" "http://127.0.0.1:$1/briscola/" |
        awk '/Non-2xx|Socket errors/ { print > "/dev/stderr"; exit 1 } /Requests\/sec/ { print $2 }'
}

measure_ladders() {
    heading "Ladders with $ACCOUNTS accounts"
    local figures median p99
    figures=$($bin/briscola-server-bench ladders "$port")
    read -r median p99 <<<"$figures"
    report "slowest query, median" "$median" ms
    report "slowest query, p99" "$p99" ms '<' 20
}

measure_rankings() {
    heading "Game polls while $FETCHERS clients fetch the partial ranking of $ENTRANTS entrants in a loop"
    local figures median p99 fetches size
    figures=$($bin/briscola-server-bench rankings "$port" "$FETCHERS" "$FETCH_SECONDS")
    read -r median p99 fetches size <<<"$figures"
    report "poll latency, median" "$median" ms
    report "poll latency, p99" "$p99" ms '<' 50
    report "rankings fetched" "$fetches / $FETCH_SECONDS" /s
    report "size of one" "$size" MB
}

measure_polls() {
    heading "Signed-in move polls against a fixed reply from nginx, $THREADS workers each"
    local poll ours theirs
    poll=$($bin/briscola-server-bench poll "$port")
    printf 'wrk.method = "POST"\nwrk.headers["Cookie"] = "%s"\nwrk.body = "%s"\n' "${poll% *}" "${poll#* }" >"$work/poll.lua"
    start_nginx
    ours=$(request_rate "$port")
    theirs=$(request_rate "$NGINX_PORT")
    report briscola-server "$ours" /s
    report nginx "$theirs" /s
    report ratio "$ours / $theirs" '' '>=' 0.25
}

measure_crowd() {
    heading "$PLAYERS players at the app's cadence for $PLAY_SECONDS s"
    local figures requests failures games playing median p99 worst
    figures=$($bin/briscola-server-bench crowd "$port" "$PLAYERS" "$PLAY_SECONDS")
    read -r requests failures games playing median p99 worst <<<"$figures"
    report requests "$requests" ''
    report "games finished" "$games" ''
    report "players in a game at the end" "$playing" ''
    report "failed requests" "$failures" '' '==' 0
    report "latency, median" "$median" ms
    report "latency, p99" "$p99" ms '<' 50
    report "latency, worst" "$worst" ms
    report "peak memory of the server" "$(awk '/VmHWM/ { print $2 / 1024 }' "/proc/$server/status")" MB '<' 300
}

install_packages run bench
build_benchmarks briscola-server briscola-server-bench
ulimit -n "$(ulimit -Hn)"

$bin/briscola-server-bench fill-championship "$work/championship.db" "$ENTRANTS"
start_server "$work/championship.db"
measure_rankings
kill "$server"
wait "$server" || true

$bin/briscola-server-bench fill "$work/briscola.db" "$ACCOUNTS"
start_server "$work/briscola.db"
measure_ladders
measure_polls
measure_crowd
exit $missed
