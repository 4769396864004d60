#!/usr/bin/env bash
# Builds the program and its Debian package with the package preset, with Debian's
# compiler and linker flags, all hardening on, as dpkg-buildflags gives them (CMake reads
# no CPPFLAGS: they go with the compiler's flags, as debhelper does it); the package's
# dependencies are read off the libraries the program links (dpkg-shlibdeps). The same
# commit gives the same package: everything in it is stamped with the commit's time
# (SOURCE_DATE_EPOCH, when not given), and its modes do not follow the builder's umask,
# which is 022 here, as under dpkg-buildpackage. Prints the package's path last.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/common.sh
umask 022
stamp_with_commit_time

install_packages "${run_packages[@]}" "${package_packages[@]}"
eval "$(DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --export=sh)"
export CXXFLAGS="${CPPFLAGS:-} $CXXFLAGS"
cmake --preset package --fresh >/dev/null
cmake --build --preset package
output=$(cpack --preset package 2>&1)
deb=$(sed -n 's/^CPack: - package: \(.*\) generated\.$/\1/p' <<<"$output")
[ -f "$deb" ] || { echo "cpack made no package:" >&2; echo "$output" >&2; exit 1; }
echo "$deb"
