#!/usr/bin/env bash
# Installs what is missing and runs everything: every build, test and check of the tree
# (the README's "Test it" lists them). Each step runs in a process group of its own and
# is ended, with what it started, when the run ends however it ends (scripts/common.sh);
# each uses build folders that no other step uses meanwhile.
# Usage: scripts/test.sh [--list] [--pre-push] [--only STEP...] [--skip STEP...]: with
# options, the steps they name alone, or all but those (--list names them).
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/common.sh

choose_steps "$@" || exit 2
if $listing; then
  list_steps
  exit 0
fi
# The builds' steps need the build and test tools; the packages' check its own tools.
# Every other step installs what it needs itself, beside the rest.
packages=()
for name in memcheck release asan fuzz no-x lint system-glui; do
  if chosen "$name"; then packages=("${run_packages[@]}" "${test_packages[@]}"); fi
done
if chosen package; then packages+=("${package_packages[@]}" "${system_check_packages[@]}"); fi
install_packages "${packages[@]}"
jobs=$(nproc)
# The logs go into the release build's folder, which only its steps configure: the
# others may run where its build tools are not installed.
release=$PWD/build/release
if chosen memcheck || chosen release; then release=$(build_dir release); fi
logs=$release/test-logs
mkdir -p "$logs"
for preset in asan fuzz; do
  if chosen "$preset"; then build_dir "$preset" >/dev/null; fi
done
start_jobs

# begin STEP COMMAND...: starts the step, if chosen, beside the rest; in_front STEP
# COMMAND...: runs it, if chosen, and waits for it, its output shown as it comes.
begin() {
  if chosen "$1"; then start_job "${step_titles[$1]}" "$logs/$1.log" "${@:2}"; fi
}
in_front() {
  if chosen "$1"; then step "${step_titles[$1]}" "$logs/$1.log" "${@:2}"; fi
}

# The Windows check starts first: most of its time goes to fetching and installing Wine
# and MinGW-w64, which the builds below need not wait for.
begin windows scripts/check-windows.sh
# So do the release checks, which build in folders of their own: the downloads built twice
# from clean and compared, and the program on Debian 13, whose time goes mostly to
# fetching and unpacking that system. They yield the processor to the builds and tests,
# memcheck above all, which take longer.
begin reproducible nice -n 10 scripts/check-reproducible.sh
begin debian-13 nice -n 10 scripts/check-debian-13.sh
# The web page, built with emscripten and checked in headless Chromium, beside the rest.
begin web scripts/check-web.sh

# Memcheck, the longest test, starts as soon as the program is built, from its own folder
# of the build (tests/memcheck), whose results are its own; the rest of the release
# build's tests as soon as it is built, and the other builds compile and the code is
# checked beside them. Each run's output is shown once it has ended.
if chosen memcheck; then
  cmake --build --preset release --target tavrel-balls memcheck_run
  begin memcheck ctest --test-dir "$release/tests/memcheck" --output-on-failure --no-tests=error \
    -L '^memcheck$'
fi
if chosen release; then
  cmake --build --preset release
  # The scripts and the test presets pick tests by their labels: a test without one would
  # drop out of them unseen.
  if ctest --preset release -N -LE . | grep '^ *Test *#'; then
    echo "These tests carry no label (tests/CMakeLists.txt gives each its kind)" >&2
    exit 1
  fi
  begin release ctest --preset release -j "$jobs" --no-tests=error -LE '^memcheck$'
fi
if chosen asan; then
  cmake --build --preset asan
  begin asan ctest --preset asan -j "$jobs" --no-tests=error
fi
if chosen fuzz; then
  cmake --build --preset fuzz
  begin fuzz ctest --preset fuzz --no-tests=error
fi
# The build for a system with GLUT and no window system the toolkit knows (neither X nor
# Windows): small, so it configures, builds and runs its window tests beside the rest.
begin no-x env CTEST_PARALLEL_LEVEL="$jobs" cmake --workflow --preset none

# Both configure builds of their own (build/lint, and the installed GLUI's in a temporary
# folder), so they run while the tests above use theirs.
in_front lint scripts/lint.sh
in_front system-glui scripts/check-system-glui.sh
wait_jobs

# Last, on a machine left to it: it builds the packages once more and tests them in fresh
# Debian 12 systems, which on two cores beside the rest would slow the web page's check
# past its deadlines. It installs nothing on this machine but the tools it runs.
in_front package scripts/check-package.sh
report_steps || exit 1
