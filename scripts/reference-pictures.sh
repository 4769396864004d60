#!/usr/bin/env bash
# Remakes the reference pictures, tests/pictures/frame-{1,200,1000}.png, from the
# renderer as it is now, on purpose: after a change to what the scene looks like. It
# builds the release preset's picture test and lets it write the frames it would compare,
# drawn by Mesa's llvmpipe on a private X server, as the test run draws them. Look at the
# pictures before committing them.
# Usage: scripts/reference-pictures.sh
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/common.sh

install_packages "${run_packages[@]}" "${test_packages[@]}"
release=$(build_dir release)
cmake --build --preset release --target reference_picture_test >/dev/null
GALLIUM_DRIVER=llvmpipe TAVREL_WRITE_PICTURES=$PWD/tests/pictures \
  on_private_display "$release/bin/reference_picture_test" >/dev/null
echo "Wrote tests/pictures/frame-1.png, frame-200.png and frame-1000.png"
