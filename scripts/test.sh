#!/usr/bin/env bash
# Installs what is missing, builds the release build, the sanitizer build (address and
# undefined behaviour) and the fuzz target, checks the code's health (clang-format,
# clang-tidy), runs every test of both builds on a private X server, replays the fuzz
# corpus and fuzzes for a bounded time, then checks the Debian package: installed with
# apt-get, run, and removed.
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
on_private_display bash -c '
  status=0
  for preset in release asan; do
    echo "== tests of the $preset build"
    ctest --preset "$preset" -j "$(nproc)" || status=1
  done
  exit $status' || status=1
echo "== fuzzing"
ctest --preset fuzz || status=1
echo "== the Debian package"
scripts/check-package.sh || status=1
exit $status
