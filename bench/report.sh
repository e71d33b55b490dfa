# Sourced by the benchmark scripts, which end with `exit $missed`.
export LC_ALL=C
missed=0

# report NAME VALUE UNIT [COMPARISON TARGET]
report() {
    local verdict=
    if [ $# -gt 3 ]; then
        verdict="target $4 $5: met"
        awk "BEGIN { exit !($2 $4 $5) }" || { verdict="target $4 $5: MISSED"; missed=1; }
    fi
    printf '  %-34s %10s %-5s %s\n' "$1" "$(awk "BEGIN { printf \"%.10g\", int($2 * 100) / 100 }")" "$3" "$verdict"
}

heading() {
    echo "$1 (load average before: $(cut -d' ' -f1 /proc/loadavg) on $(nproc) cores)"
}

bench_programs=build/bench/bin

# build_benchmarks TARGET...
build_benchmarks() {
    cmake --preset release -B build/bench -DBRISCOLA_BENCH=ON >/dev/null
    cmake --build build/bench --target "$@" >&2
}

# await_server PID OUTPUT: waits until the server that runs as PID says in OUTPUT that it listens, and sets $port.
await_server() {
    until grep -qs listening "$2"; do
        kill -0 "$1"
        sleep 0.1
    done
    port=$(sed -nE 's|.*listening on .*:([0-9]+)/.*|\1|p' "$2")
}
