#!/usr/bin/env bash
# Checks the format, builds under ASan and UBSan, and runs every test. Arguments go to ctest.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/packages.sh

install_packages run test
scripts/format.sh --check
cmake --preset sanitize
cmake --build --preset sanitize
ctest --preset sanitize --parallel "$(nproc)" "$@"
