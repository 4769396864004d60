#!/usr/bin/env bash
# Builds the release build and runs the benchmarks: one simulation frame (Google
# Benchmark), the frame rates of the real drawing on a private X server, the program's
# time from start to first frame and its memory, its processor time while its window is
# shown and hidden, and the instructions a frame costs with and without the panel,
# counted by callgrind; and what the bridge to screen readers costs, with the accessibility
# bus and without, and the frame rate with the bridge up; and what a press pays to read the
# desktop's pointer settings over X.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/common.sh

install_packages "${run_packages[@]}" "${test_packages[@]}" valgrind
release=$(build_dir release)
cmake --build --preset release --target sim_bench frame-rate startup hidden-cpu selection-answer \
  accessibility-cost desktop-settings

bench=$release/bin
on_wide_display() {
  scripts/private-display.sh -s 1700x700 "$@"
}

"$bench/sim_bench"
# shellcheck disable=SC2016 # the shell it starts expands them
on_wide_display bash -c '"$1/frame-rate" && "$1/startup" && "$1/hidden-cpu" && "$1/selection-answer"' \
  benchmarks "$bench"
on_wide_display "$bench/desktop-settings"
echo "With the accessibility bus and a screen reader's bridge up:"
on_wide_display tests/accessibility_session.sh "$bench/frame-rate"
on_wide_display tests/accessibility_session.sh "$bench/accessibility-cost"

frames=10
for kind in scene panel; do
  on_wide_display valgrind --tool=callgrind --toggle-collect='measuredFrames*' \
    --callgrind-out-file="$release/callgrind.$kind" "$bench/frame-rate" count "$kind" "$frames" \
    2>&1 | sed -n 's/.*Collected : */'"$kind"': instructions in '"$frames"' frames: /p'
done
