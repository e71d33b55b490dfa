#!/usr/bin/env bash
# Measures briscola-server over loopback and prints each figure beside its target, and exits with 1 when a target is
# missed. The variables below can be set in the environment.
#
#   bench/server.sh            SQLite: its log under a fast crowd, ladders, polls against nginx, and a crowd at the
#                              app's cadence (six minutes)
#   bench/server.sh postgres   the same crowd on SQLite, on one PostgreSQL process, and on $PROCESSES of them that
#                              listen on one port and share the $THREADS threads, on a throwaway cluster (ten minutes)
#   bench/server.sh largest    the largest crowd that each engine holds at p99 under 50 ms with no failed request,
#                              from $PLAYERS up to $MOST_PLAYERS in steps of $STEP, or down from $PLAYERS when that is
#                              not held (three minutes a step), for each of $ENGINES
#
# LOAD=N keeps N cores busy with other work beside each crowd, as on a machine that serves other things too: LOAD=$(nproc)
# leaves no core idle.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/packages.sh
source bench/report.sh
export PATH=$PATH:/usr/sbin

: "${ACCOUNTS:=100000}" "${PLAYERS:=10000}" "${PLAY_SECONDS:=120}" "${THREADS:=4}" "${NGINX_PORT:=18180}"
: "${ENTRANTS:=20000}" "${FETCHERS:=32}" "${FETCH_SECONDS:=20}"
: "${PROCESSES:=4}" "${STEP:=5000}" "${MOST_PLAYERS:=60000}" "${LOAD:=0}" "${ENGINES:=SQLite PostgreSQL}"
mode=${1:-sqlite}
missing_moves=0
bin=$bench_programs
work=$(mktemp -d)
children=()
cluster=
load=
trap 'kill "${children[@]}" 2>/dev/null || true; stop_load; [ -z "$cluster" ] || stop_cluster; wait; rm -rf "$work"' EXIT

# A player holds a connection, and a process at most this many files.
max_connections=19000

# start_server DB [THREADS [PORT]]: sets $server and $port. Every player of a benchmark signs up from this machine.
start_server() {
    local out
    out=$(mktemp -p "$work" server.XXXX)
    $bin/briscola-server --listen "127.0.0.1:${3:-0}" --db "$1" --threads "${2:-$THREADS}" --sign-ups 0 >"$out" 2>&1 &
    server=$!
    children+=("$server")
    await_server "$server" "$out"
}

free_port() {
    local candidate
    for candidate in $(shuf -i 20000-32000 -n 100); do
        (exec 3<>"/dev/tcp/127.0.0.1/$candidate") 2>/dev/null || { echo "$candidate"; return; }
    done
    return 1
}

# A cluster of its own in $work, on a free loopback port, with PostgreSQL's default settings but for the number of
# connections. Sets $postgres to its address.
start_cluster() {
    local programs pg_port as=()
    programs=$(find /usr/lib/postgresql -maxdepth 2 -name bin | sort -V | tail -1)
    pg_port=$(free_port)
    mkdir "$work/cluster"
    if [ "$(id -u)" = 0 ]; then # PostgreSQL refuses to run as root.
        chmod 755 "$work"
        chown nobody "$work/cluster"
        as=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
    fi
    "${as[@]}" "$programs/initdb" -D "$work/cluster/data" -U briscola --auth=trust --no-locale -E UTF8 >/dev/null
    "${as[@]}" "$programs/postgres" -D "$work/cluster/data" -k "$work/cluster" -p "$pg_port" \
        -c listen_addresses=127.0.0.1 -c max_connections=500 >"$work/cluster.log" 2>&1 &
    cluster=$!
    until grep -qs "ready to accept connections" "$work/cluster.log"; do
        kill -0 "$cluster"
        sleep 0.1
    done
    postgres=postgresql://briscola@127.0.0.1:$pg_port/postgres
}

stop_cluster() {
    kill -INT "$cluster" 2>/dev/null || true
    wait "$cluster" 2>/dev/null || true
    cluster=
}

# Empties the cluster's database between crowds.
reset_database() {
    psql -q "$postgres" -c "SET client_min_messages = warning" -c "DROP SCHEMA public CASCADE" -c "CREATE SCHEMA public"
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

measure_log() {
    heading "SQLite's log while 20 players play whole games as fast as the server answers, for 25 s"
    local figures peak size games failures
    rm -f "$work"/log.db*
    start_server "$work/log.db"
    figures=$($bin/briscola-server-bench log "$port" "$work/log.db" 20 25)
    kill "$server"
    wait "$server" || true
    read -r peak size games failures <<<"$figures"
    report "largest size of the log" "$peak" MB '<' 16
    report "size of the database" "$size" MB
    report "games finished" "$games" ''
    report "failed requests" "$failures" '' '==' 0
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

# start_front PLAYERS PORT...: nginx on $NGINX_PORT in front of the servers on these ports. Its workers share the
# players' connections, and each keeps a few to every server.
start_front() {
    local workers=$(($1 / 10000 + 2))
    shift
    cat >"$work/front.conf" <<CONF
daemon off;
worker_processes $workers;
worker_rlimit_nofile 20000;
pid $work/front.pid;
events { worker_connections $max_connections; }
http {
    access_log off;
    keepalive_requests 100000000;
    $(printf "%s_temp_path $work;\n" client_body fastcgi proxy scgi uwsgi)
    upstream briscola {
        $(printf "server 127.0.0.1:%s;\n" "$@")
        keepalive 64;
    }
    server {
        listen 127.0.0.1:$NGINX_PORT reuseport;
        location /briscola/ {
            proxy_pass http://briscola;
            proxy_http_version 1.1;
            proxy_set_header Connection "";
        }
    }
}
CONF
    nginx -e stderr -p "$work/nginx" -c "$work/front.conf" &
    front=$!
    children+=("$front")
    until (exec 3<>"/dev/tcp/127.0.0.1/$NGINX_PORT") 2>/dev/null; do
        kill -0 "$front"
        sleep 0.1
    done
}

# On a virtual machine the host may take cores away: `steal_mark` notes the time and the stolen ticks, and `cores_stolen`
# prints how many cores were stolen on average since then.
steal_reading() {
    echo "$(date +%s.%N) $(awk '/^cpu / { print $9; exit }' /proc/stat)"
}

steal_mark() {
    steal_from=$(steal_reading)
}

cores_stolen() {
    local now
    now=$(steal_reading)
    awk "BEGIN { printf \"%.1f\", (${now#* } - ${steal_from#* }) / $(getconf CLK_TCK) / (${now% *} - ${steal_from% *}) }"
}

# Starts $LOAD processes that each keep a core busy, if any, for at most $1 seconds, and `stop_load` stops them.
start_load() {
    [ "$LOAD" -gt 0 ] || return 0
    stress-ng --cpu "$LOAD" --timeout "$1" --quiet &
    load=$!
}

stop_load() {
    [ -n "$load" ] || return 0
    kill "$load" 2>/dev/null || true
    wait "$load" 2>/dev/null || true
    load=
}

# process_seconds PID...: the processor seconds that these processes took, with those of their children, living or
# reaped.
process_seconds() {
    # Processes come and go while they are read.
    { cat /proc/[0-9]*/stat 2>/dev/null || true; } | awk -v pids=" $* " -v hz="$(getconf CLK_TCK)" '
        {
            pid = $1
            sub(/^[^)]*\) /, "")
            if (index(pids, " " pid " ")) total += $12 + $13 + $14 + $15
            else if (index(pids, " " $2 " ")) total += $12 + $13
        }
        END { printf "%.0f", total / hz }'
}

# crowd ENGINE PROCESSES PLAYERS: prints one row of figures, and sets $held when there was no failure, no acknowledged
# move went missing and p99 < 50 ms. Adds the moves missing to $missing_moves.
crowd() {
    local engine=$1 processes=$2 players=$3 db servers=() ports=() target drivers figures memory front= shared
    local requests failures games playing median p99 worst missing lateness replies drivers_cpu stolen steal_from
    local postgres_cpu=0 servers_cpu
    if [ "$engine" = PostgreSQL ]; then
        reset_database
        db=$postgres
    else
        rm -f "$work"/crowd.db*
        db=$work/crowd.db
    fi
    # Processes on one machine share its threads, and one port, which the system deals the connections out from.
    shared=0
    [ "$processes" -eq 1 ] || shared=$(free_port)
    for _ in $(seq "$processes"); do
        start_server "$db" $(((THREADS + processes - 1) / processes)) "$shared"
        servers+=("$server")
        ports+=("$port")
    done
    target=${ports[0]}
    # One process cannot hold the connections of a crowd larger than that: nginx holds them then.
    if [ "$processes" -eq 1 ] && [ "$players" -gt $max_connections ]; then
        start_front "$players" "${ports[@]}"
        target=$NGINX_PORT
    fi
    drivers=$(((players + max_connections - 1) / max_connections))
    start_load $((PLAY_SECONDS + 120))
    steal_mark
    [ "$engine" != PostgreSQL ] || postgres_cpu=$(process_seconds "$cluster")
    figures=$($bin/briscola-server-bench crowd "$target" "$players" "$PLAY_SECONDS" "$drivers")
    stolen=$(cores_stolen)
    stop_load
    [ "$engine" != PostgreSQL ] || postgres_cpu=$(($(process_seconds "$cluster") - postgres_cpu))
    servers_cpu=$(process_seconds "${servers[@]}" ${front:+"$front"})
    read -r requests failures games playing median p99 worst missing lateness replies drivers_cpu <<<"$figures"
    memory=$(for server in "${servers[@]}"; do awk '/VmHWM/ { print $2 }' "/proc/$server/status"; done |
        awk '{ total += $1 } END { print total / 1024 }')
    [ -z "${front:-}" ] || kill "$front"
    kill "${servers[@]}"
    wait "${servers[@]}" 2>/dev/null || true
    printf '  %-10s %9s %8s %7s %9.2f %9.2f %9.1f %9.1f %6s %6s %10s %9.2f %9.2f %9s %9s %9.0f\n' "$engine" \
        "$processes" "$players" "$failures" "$median" "$p99" "$worst" "$memory" "$(cut -d' ' -f1 /proc/loadavg)" \
        "$stolen" "$missing" "$lateness" "$replies" "$servers_cpu" "$postgres_cpu" "$drivers_cpu"
    held=$(awk "BEGIN { print ($failures == 0 && $missing == 0 && $p99 < 50) }")
    missing_moves=$((missing_moves + missing))
    last_p99=$p99
    last_failures=$failures
}

# Where the time went: "late p99" is how late the crowd's drivers sent a request, for want of a core, and "reply p99"
# how long its reply took from then; the last three are the processor seconds of the servers (and of nginx in front
# of one), of PostgreSQL, and of the drivers.
crowd_heading() {
    printf '  %-10s %9s %8s %7s %9s %9s %9s %9s %6s %6s %10s %9s %9s %9s %9s %9s\n' engine processes players failed \
        "median ms" "p99 ms" "worst ms" "memory MB" load stolen "lost moves" "late p99" "reply p99" "servers s" \
        "pg s" "drivers s"
}

# The same crowd on both engines.
compare_engines() {
    local sqlite_p99
    heading "$PLAYERS players at the app's cadence for $PLAY_SECONDS s, on each engine, $LOAD cores kept busy beside"
    crowd_heading
    crowd SQLite 1 "$PLAYERS"
    sqlite_p99=$last_p99
    crowd PostgreSQL 1 "$PLAYERS"
    # It swings from run to run on the same code, far more than either figure does: a figure to compare, not a target.
    report "one PostgreSQL process, p99 / SQLite's" "$last_p99 / $sqlite_p99" ''
    crowd PostgreSQL "$PROCESSES" "$PLAYERS"
    report "$PROCESSES PostgreSQL processes, failed" "$last_failures" '' '==' 0
    report "$PROCESSES PostgreSQL processes, p99" "$last_p99" ms '<' 50
    report "acknowledged moves missing" "$missing_moves" '' '==' 0
}

# Grows the crowd from $PLAYERS until it is no longer held, or shrinks it until it is.
find_largest() {
    local engine processes players largest step
    for engine in $ENGINES; do
        heading "The largest crowd on $engine, from $PLAYERS players in steps of $STEP, $LOAD cores kept busy beside"
        crowd_heading
        processes=1
        [ "$engine" = SQLite ] || processes=$PROCESSES
        largest=0
        step=$STEP
        for ((players = PLAYERS; players > 0 && players <= MOST_PLAYERS; players += step)); do
            crowd "$engine" "$processes" "$players"
            if [ "$held" = 1 ]; then
                largest=$players
                [ "$step" -gt 0 ] || break
            elif [ "$largest" -gt 0 ]; then
                break
            else
                step=-$STEP
            fi
        done
        report "largest crowd held on $engine" "$largest" players
    done
}

measure_crowd() {
    heading "$PLAYERS players at the app's cadence for $PLAY_SECONDS s, $LOAD cores kept busy beside"
    local figures requests failures games playing median p99 worst missing lateness replies drivers_cpu steal_from
    start_load $((PLAY_SECONDS + 120))
    steal_mark
    figures=$($bin/briscola-server-bench crowd "$port" "$PLAYERS" "$PLAY_SECONDS")
    stop_load
    read -r requests failures games playing median p99 worst missing lateness replies drivers_cpu <<<"$figures"
    report "cores taken by the host meanwhile" "$(cores_stolen)" ''
    report requests "$requests" ''
    report "games finished" "$games" ''
    report "players in a game at the end" "$playing" ''
    report "failed requests" "$failures" '' '==' 0
    report "acknowledged moves missing" "$missing" '' '==' 0
    report "latency, median" "$median" ms
    report "latency, p99" "$p99" ms '<' 50
    report "latency, worst" "$worst" ms
    report "the drivers' lateness, p99" "$lateness" ms
    report "a reply from its sending, p99" "$replies" ms
    report "processor time of the server" "$(process_seconds "$server")" s
    report "processor time of the drivers" "$drivers_cpu" s
    report "peak memory of the server" "$(awk '/VmHWM/ { print $2 / 1024 }' "/proc/$server/status")" MB '<' 300
}

install_packages run bench
build_benchmarks briscola-server briscola-server-bench
ulimit -n "$(ulimit -Hn)"

case $mode in
sqlite)
    $bin/briscola-server-bench fill-championship "$work/championship.db" "$ENTRANTS"
    start_server "$work/championship.db"
    measure_rankings
    kill "$server"
    wait "$server" || true

    measure_log

    $bin/briscola-server-bench fill "$work/briscola.db" "$ACCOUNTS"
    start_server "$work/briscola.db"
    measure_ladders
    measure_polls
    measure_crowd
    ;;
postgres)
    start_cluster
    compare_engines
    ;;
largest)
    start_cluster
    find_largest
    ;;
*)
    echo "usage: bench/server.sh [sqlite|postgres|largest]" >&2
    exit 2
    ;;
esac
exit $missed
