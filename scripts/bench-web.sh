#!/usr/bin/env bash
# The web page's frame rate in headless Chromium, paced and unpaced, beside the desktop
# program's scene drawn in the same minute on a private X server (bench/frame_rate.cpp),
# and the page's download size. Installs and builds what it needs.
#   scripts/bench-web.sh [seconds]   (each page measurement; 10 by default)
# On a two-core machine as CI has: taskset -c 0,1 scripts/bench-web.sh
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/common.sh

seconds=${1:-10}
[[ "$seconds" =~ ^[0-9]+$ ]] || { echo "usage: $0 [seconds]" >&2; exit 2; }
install_packages "${run_packages[@]}" "${test_packages[@]}"
scripts/web.sh
scripts/web/browser-setup.sh
release=$(build_dir release)
cmake --build --preset release --target frame-rate >/dev/null

node bench/web/frame_rate.mjs "$seconds"
echo "desktop (the release build on Xvfb with llvmpipe, unpaced):"
scripts/private-display.sh -s 1700x700 "$release/bin/frame-rate"
