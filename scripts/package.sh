#!/usr/bin/env bash
# Builds the program and its Debian package, build/package/tavrel-balls_<version>_<arch>.deb,
# whose dependencies dpkg-shlibdeps reads off the libraries the program links.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/common.sh

install_packages "${run_packages[@]}" "${package_packages[@]}"
app=$(build_dir app)
cmake --build --preset app
rm -f build/package/*.deb
cpack --config "$app/CPackConfig.cmake" -B build/package >/dev/null
ls -l build/package/*.deb
