#!/usr/bin/env bash
# Runs clang-tidy on every source file, or on those whose path matches the argument. The whole tree takes a while.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/packages.sh

install_packages run test tidy
cmake --preset release -B build/tidy -DBRISCOLA_TESTS=ON -DBRISCOLA_BENCH=ON >/dev/null
find art bench common server src tests -name '*.cpp' | grep -E "${1:-.}" |
    xargs -n 1 -P "$(nproc)" clang-tidy -p build/tidy --quiet
