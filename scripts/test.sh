#!/usr/bin/env bash
# Installs what is missing, builds the release build, the sanitizer build (address and
# undefined behaviour) and the fuzz target, checks the code's health (clang-format,
# clang-tidy), runs every test of both builds on private X servers while it replays the
# fuzz corpus and fuzzes for a bounded time, then checks the Debian package: installed
# with apt-get, run, and removed.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/common.sh

install_packages "${run_packages[@]}" "${test_packages[@]}" "${package_packages[@]}"
for preset in release asan fuzz; do
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset"
done

status=0
echo "== code health"
scripts/lint.sh || status=1

# The two builds' tests run side by side, each on an X server of its own, with the fuzzer
# beside them; each one's output is shown once it has ended.
logs=build/test-logs
mkdir -p "$logs"
on_private_display ctest --preset release -j "$(nproc)" >"$logs/release.log" 2>&1 &
runs=("tests of the release build:release:$!")
on_private_display ctest --preset asan -j "$(nproc)" >"$logs/asan.log" 2>&1 &
runs+=("tests of the sanitizer build:asan:$!")
ctest --preset fuzz >"$logs/fuzz.log" 2>&1 &
runs+=("fuzzing:fuzz:$!")
for run in "${runs[@]}"; do
  IFS=: read -r what log pid <<<"$run"
  wait "$pid" || status=1
  echo "== $what"
  cat "$logs/$log.log"
done

echo "== the Debian package"
scripts/check-package.sh || status=1
exit $status
