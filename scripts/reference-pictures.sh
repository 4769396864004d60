#!/usr/bin/env bash
# Remakes the reference pictures, frame-{1,200,1000}.png, from the renderer as it is now,
# on purpose: after a change to what the scene looks like. It builds the release preset's
# picture test and lets it write the frames it would compare, on a private X server, once
# for each of Mesa's software renderers: llvmpipe's to tests/pictures, softpipe's to
# tests/pictures/softpipe. Look at the pictures before committing them.
# Usage: scripts/reference-pictures.sh
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/common.sh

install_packages "${run_packages[@]}" "${test_packages[@]}"
release=$(build_dir release)
cmake --build --preset release --target reference_picture_test >/dev/null
for renderer in llvmpipe softpipe; do
  folder=tests/pictures
  [ "$renderer" = llvmpipe ] || folder=$folder/$renderer
  GALLIUM_DRIVER=$renderer TAVREL_WRITE_PICTURES=$PWD/$folder \
    on_private_display "$release/bin/reference_picture_test" >/dev/null
  echo "Wrote $folder/frame-1.png, frame-200.png and frame-1000.png"
done
