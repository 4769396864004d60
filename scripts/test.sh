#!/usr/bin/env bash
# Installs what is missing and runs everything: every build, test and check of the tree
# (the README's "Test it" lists them). Each step runs in a process group of its own and
# is ended, with what it started, when the run ends however it ends (scripts/common.sh);
# each uses build folders that no other step uses meanwhile.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/common.sh

install_packages "${run_packages[@]}" "${test_packages[@]}" "${package_packages[@]}" \
  "${system_check_packages[@]}"
jobs=$(nproc)
release=$(build_dir release)
logs=$release/test-logs
mkdir -p "$logs"
for preset in asan fuzz; do build_dir "$preset" >/dev/null; done
start_jobs

# The Windows check starts first: most of its time goes to fetching and installing Wine
# and MinGW-w64, which the builds below need not wait for.
start_job "the Windows build under Wine" "$logs/windows.log" scripts/check-windows.sh
# So do the release checks, which build in folders of their own: the downloads built twice
# from clean and compared, and the program on Debian 13, whose time goes mostly to
# fetching and unpacking that system. They yield the processor to the builds and tests,
# memcheck above all, which take longer.
start_job "reproducible downloads" "$logs/reproducible.log" nice -n 10 scripts/check-reproducible.sh
start_job "the program on Debian 13" "$logs/debian-13.log" nice -n 10 scripts/check-debian-13.sh
# The web page, built with emscripten and checked in headless Chromium, beside the rest.
start_job "the web page in headless Chromium" "$logs/web.log" scripts/check-web.sh

# Memcheck, the longest test, starts as soon as the program is built, from its own folder
# of the build (tests/memcheck), whose results are its own; the rest of the release
# build's tests as soon as it is built, and the other builds compile and the code is
# checked beside them. Each run's output is shown once it has ended.
cmake --build --preset release --target tavrel-balls memcheck_run
start_job "memcheck of the release build" "$logs/memcheck.log" \
  ctest --test-dir "$release/tests/memcheck" --output-on-failure --no-tests=error -L '^memcheck$'
cmake --build --preset release
# The scripts and the test presets pick tests by their labels: a test without one would
# drop out of them unseen.
if ctest --preset release -N -LE . | grep '^ *Test *#'; then
  echo "These tests carry no label (tests/CMakeLists.txt gives each its kind)" >&2
  exit 1
fi
start_job "tests of the release build" "$logs/release.log" \
  ctest --preset release -j "$jobs" --no-tests=error -LE '^memcheck$'
cmake --build --preset asan
start_job "tests of the sanitizer build" "$logs/asan.log" ctest --preset asan -j "$jobs" --no-tests=error
cmake --build --preset fuzz
start_job "fuzzing" "$logs/fuzz.log" ctest --preset fuzz --no-tests=error

# Both configure builds of their own (build/lint, and the installed GLUI's in a temporary
# folder), so they run while the tests above use theirs.
step "code health" "$logs/lint.log" scripts/lint.sh
step "the program against an installed GLUI" "$logs/system-glui.log" scripts/check-system-glui.sh
wait_jobs

# Last, on a machine left to it: it builds the packages once more and tests them in fresh
# Debian 12 systems, which on two cores beside the rest would slow the web page's check
# past its deadlines. It installs nothing on this machine but the tools it runs.
step "the Debian packages" "$logs/package.log" scripts/check-package.sh
report_steps || exit 1
