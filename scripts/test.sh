#!/usr/bin/env bash
# Installs what is missing, builds the release build, the sanitizer build (address and
# undefined behaviour) and the fuzz targets, checks the code's health (clang-format,
# clang-tidy), runs every test of both builds while it replays the fuzz corpora, fuzzes
# for a bounded time and checks the Windows build and its zip under Wine, builds the
# program against the toolkit installed as a GLUI, checks that the downloads (the zip, the
# .exe and the Debian package) build the same twice and that the program builds and its
# package runs on Debian 13 and checks the web page in headless Chromium, then checks the
# Debian package: lintian, installed with apt-get, run, and removed. CTest starts the
# virtual X servers the tests need.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/common.sh

install_packages "${run_packages[@]}" "${test_packages[@]}" "${package_packages[@]}"
jobs=$(nproc)
logs=$(build_dir release)/test-logs
mkdir -p "$logs"
for preset in asan fuzz; do build_dir "$preset" >/dev/null; done

# The Windows check starts first: most of its time goes to fetching and installing Wine
# and MinGW-w64, which the builds below need not wait for.
scripts/check-windows.sh >"$logs/windows.log" 2>&1 &
runs=("the Windows build under Wine:windows:$!")
# So do the release checks, which build in folders of their own: the downloads built twice
# from clean and compared, and the program on Debian 13, whose time goes mostly to
# fetching and unpacking that system. They yield the processor to the builds and tests,
# memcheck above all, which take longer.
nice -n 10 scripts/check-reproducible.sh >"$logs/reproducible.log" 2>&1 &
runs+=("reproducible downloads:reproducible:$!")
nice -n 10 scripts/check-debian-13.sh >"$logs/debian-13.log" 2>&1 &
runs+=("the program on Debian 13:debian-13:$!")

# The web page, built with emscripten and checked in headless Chromium, beside the rest.
scripts/check-web.sh >"$logs/web.log" 2>&1 &
runs+=("the web page in headless Chromium:web:$!")

# Memcheck, the longest test, starts as soon as the program is built; the rest of the
# release build's tests as soon as it is built, and the other builds compile and the code
# is checked beside them. Each run's output is shown once it has ended.
cmake --build --preset release --target tavrel-balls memcheck_run
ctest --preset memcheck --no-tests=error >"$logs/memcheck.log" 2>&1 &
runs+=("memcheck of the release build:memcheck:$!")
cmake --build --preset release
# The scripts and the test presets pick tests by their labels: a test without one would
# drop out of them unseen.
if ctest --preset release -N -LE . | grep '^ *Test *#'; then
  echo "These tests carry no label (tests/CMakeLists.txt gives each its kind)" >&2
  exit 1
fi
ctest --preset release -j "$jobs" -LE '^memcheck$' >"$logs/release.log" 2>&1 &
runs+=("tests of the release build:release:$!")
cmake --build --preset asan
ctest --preset asan -j "$jobs" >"$logs/asan.log" 2>&1 &
runs+=("tests of the sanitizer build:asan:$!")
cmake --build --preset fuzz
ctest --preset fuzz >"$logs/fuzz.log" 2>&1 &
runs+=("fuzzing:fuzz:$!")

status=0
echo "== code health"
scripts/lint.sh || status=1
echo "== the program against an installed GLUI"
scripts/check-system-glui.sh || status=1
for run in "${runs[@]}"; do
  IFS=: read -r what log pid <<<"$run"
  wait "$pid" || status=1
  echo "== $what"
  cat "$logs/$log.log"
done

echo "== the Debian package"
scripts/check-package.sh || status=1
exit $status
