#!/usr/bin/env bash
# Runs every benchmark and prints each figure beside its target. It takes about twelve minutes, wants a machine that does
# nothing else, and exits with 1 when a target is missed.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/packages.sh
source bench/report.sh

install_packages run test bench
build_benchmarks all

for screen in table ladder championship memory; do
    heading "In process: $screen"
    "$bench_programs/briscola-$screen-bench" || missed=1
done
bench/app.sh || missed=1
bench/server.sh || missed=1
bench/connections.sh || missed=1
exit $missed
