#!/usr/bin/env bash
# Installs what is missing, builds the program and opens its window. With no display
# (DISPLAY unset, as on a server) it runs the program on a private X server instead,
# saves a screenshot and a short animation, and says where.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/common.sh

install_packages "${run_packages[@]}"
app=$(build_dir app)
cmake --build --preset app

if [ -n "${DISPLAY:-}" ]; then
  exec "$app/bin/tavrel-balls"
fi
echo "No display: running on a private X server for a screenshot and an animation."
exec scripts/pictures.sh "$app"
