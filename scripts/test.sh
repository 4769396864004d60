#!/usr/bin/env bash
# Installs what is missing, builds the release and the sanitizer (address and undefined
# behaviour) builds, and runs every test of both on a private X server.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/common.sh

install_packages "${run_packages[@]}" "${test_packages[@]}"
for preset in release asan; do
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset"
done

on_private_display bash -c '
  status=0
  for preset in release asan; do
    echo "== tests of the $preset build"
    ctest --preset "$preset" || status=1
  done
  exit $status'
