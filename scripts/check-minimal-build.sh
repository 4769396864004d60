#!/usr/bin/env bash
# Shows what the program alone needs: a fresh Debian system of this machine's release
# (mmdebstrap, the minimal apt variant) with only the packages below, in which the
# README's two commands configure and build the program with BUILD_TESTING=OFF and
# install it. Needs root (for the chroot) and Debian's package archive.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/common.sh

# What a BUILD_TESTING=OFF build needs, and nothing else.
build_packages=(g++ cmake make libglut-dev)

install_packages mmdebstrap
. /etc/os-release
root=$(mktemp -d)
trap 'as_root rm -rf "$root"' EXIT
echo "A fresh $PRETTY_NAME with ${build_packages[*]}"
as_root mmdebstrap --quiet --variant=apt --include="$(IFS=,; echo "${build_packages[*]}")" \
  "$VERSION_CODENAME" "$root/system" >/dev/null
copy_tracked_files "$root/system/src"
# shellcheck disable=SC2016 # the shell it starts expands them
as_root chroot "$root/system" sh -ec '
  cd /src
  cmake -S . -B build -DBUILD_TESTING=OFF >/tmp/configure.log ||
    { cat /tmp/configure.log; exit 1; }
  grep "^-- Found" /tmp/configure.log
  cmake --build build -j "$(nproc)" >/tmp/build.log || { cat /tmp/build.log; exit 1; }
  DESTDIR=/tmp/installed cmake --install build >/dev/null
  test -x /tmp/installed/usr/local/bin/tavrel-balls
  echo "Configured, built and installed with $(dpkg-query -W | wc -l) packages in all."'
