#!/usr/bin/env bash
# A longer soak of the program than the tests run: the sanitizer build under random
# input and resizes on a private X server. Usage: scripts/soak.sh [minutes [seed]]
# (default 30 minutes and a random seed, which it prints for a rerun).
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/common.sh

minutes=${1:-30}
install_packages "${run_packages[@]}" "${test_packages[@]}"
asan=$(build_dir asan)
cmake --build --preset asan --target program_soak tavrel-balls
export ASAN_OPTIONS=detect_leaks=0:quarantine_size_mb=16
on_private_display "$asan/bin/program_soak" "$asan/bin/tavrel-balls" \
  "$((minutes * 60))" ${2:+"$2"}
