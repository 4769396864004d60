#!/usr/bin/env bash
# The web page's frame rate in headless Chromium, paced and unpaced, beside the same scene
# in plain WebGL (bench/web/lean.html) and the desktop program's scene drawn in the same
# minute on a private X server (bench/frame_rate.cpp), and the page's download size.
# Installs and builds what it needs. The browser's threads are held on the cores this
# script may run on (bench/web/hold_cores.cpp, loaded into the browser), so that under
# taskset it measures those cores alone, as a machine of that many cores would.
#   scripts/bench-web.sh [seconds] [runs]   (each page measurement, 10 s by default; the
#                                            paced ones repeated runs times, once by default)
# On two cores of a larger machine, as CI has: taskset -c 2,3 scripts/bench-web.sh 20 3
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/common.sh

seconds=${1:-10} runs=${2:-1}
[[ "$seconds$runs" =~ ^[0-9]+$ ]] || { echo "usage: $0 [seconds] [runs]" >&2; exit 2; }
install_packages "${run_packages[@]}" "${test_packages[@]}"
scripts/web.sh
scripts/web/browser-setup.sh
release=$(build_dir release)
cmake --build --preset release --target frame-rate hold-cores >/dev/null

TAVREL_HOLD_CORES=$(realpath "$release/lib/libhold-cores.so") node bench/web/frame_rate.mjs "$seconds" "$runs"
echo "desktop (the release build on Xvfb with llvmpipe, unpaced):"
scripts/private-display.sh -s 1700x700 "$release/bin/frame-rate"
