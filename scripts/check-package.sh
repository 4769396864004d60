#!/usr/bin/env bash
# Builds the Debian package and checks it: lintian (any error or warning fails), then
# installed with apt-get as a user would, its desktop entry, AppStream metadata and
# manual page checked where they landed, the program's start-up tests and its window's
# class run against the installed copy on a private X server, and removed again.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/common.sh

install_packages "${run_packages[@]}" "${package_packages[@]}"
if dpkg-query -W -f='${Status}' tavrel-balls 2>/dev/null | grep -q 'install ok installed'; then
  echo "A tavrel-balls package is installed already: left alone, and the package not checked."
  exit 0
fi
# The tests that run against the installed program, from the release build.
build_dir release >/dev/null
cmake --build --preset release --target app_test window_class_test
deb=$(scripts/package.sh | tail -n 1)

echo "lintian $(lintian --version | awk '{print $2}') on $deb:"
lintian --fail-on error,warning --display-info --pedantic "$deb" \
  2> >(grep -v "running with root privileges is not recommended" >&2) ||
  { echo "lintian found errors or warnings" >&2; exit 1; }
echo "(end of lintian's findings)"

apt_get install "$(realpath "$deb")" >/dev/null
trap "apt_get remove tavrel-balls >/dev/null" EXIT

desktop-file-validate /usr/share/applications/tavrel-balls.desktop
appstreamcli validate --no-net /usr/share/metainfo/org.example.tavrel_balls.metainfo.xml
[ -f /usr/share/icons/hicolor/scalable/apps/tavrel-balls.svg ] ||
  { echo "The package installed no icon" >&2; exit 1; }
man -w tavrel-balls >/dev/null || { echo "man finds no page for tavrel-balls" >&2; exit 1; }
TAVREL_BALLS_PROGRAM=/usr/bin/tavrel-balls \
  TAVREL_BALLS_DESKTOP_ENTRY=/usr/share/applications/tavrel-balls.desktop \
  ctest --preset release --no-tests=error -R '^(App|Start|WindowClass)\.'

apt_get remove tavrel-balls >/dev/null
trap - EXIT
if [ -e /usr/bin/tavrel-balls ]; then
  echo "Removing the package left /usr/bin/tavrel-balls behind" >&2
  exit 1
fi
echo "The package installs, runs and removes cleanly: $deb ($(stat -c %s "$deb") bytes)"
