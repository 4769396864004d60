#!/usr/bin/env bash
# Builds the Debian package, installs it with apt-get as a user would, runs the program's
# start-up tests against the installed copy on a private X server, and removes it again.
# Needs the release build's tests (scripts/test.sh builds them).
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/common.sh

tests=$(build_dir release)/bin/app_test
[ -x "$tests" ] || { echo "Build the tests first: scripts/test.sh" >&2; exit 1; }
if dpkg-query -W -f='${Status}' tavrel-balls 2>/dev/null | grep -q 'install ok installed'; then
  echo "A tavrel-balls package is installed already: left alone, and the package not checked."
  exit 0
fi
scripts/package.sh
deb=$(echo build/package/tavrel-balls_*.deb)

apt_get() { as_root env DEBIAN_FRONTEND=noninteractive apt-get -y -qq "$@" >/dev/null; }
apt_get install "./$deb"
trap "apt_get remove tavrel-balls" EXIT

desktop-file-validate /usr/share/applications/tavrel-balls.desktop
[ -f /usr/share/icons/hicolor/scalable/apps/tavrel-balls.svg ] ||
  { echo "The package installed no icon" >&2; exit 1; }
TAVREL_BALLS_PROGRAM=/usr/bin/tavrel-balls on_private_display "$tests"

apt_get remove tavrel-balls
trap - EXIT
if [ -e /usr/bin/tavrel-balls ]; then
  echo "Removing the package left /usr/bin/tavrel-balls behind" >&2
  exit 1
fi
echo "The package installs, runs and removes cleanly: $deb ($(stat -c %s "$deb") bytes)"
