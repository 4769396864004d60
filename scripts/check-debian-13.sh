#!/usr/bin/env bash
# Checks the program on Debian 13, the current stable release, from a Debian 12 machine.
# In a fresh Debian 13 system (mmdebstrap, the minimal apt variant, as
# scripts/check-minimal-build.sh makes one of this machine's release) with only what a
# BUILD_TESTING=OFF build needs and a virtual X server:
# - the program builds from source with that release's compiler and CMake, warnings as
#   errors;
# - the Debian packages built here on Debian 12 (scripts/package.sh, whose build the
#   other checks of the run share) are clean under that release's lintian, with
#   --pedantic (any error or warning fails), and the .deb installs with apt;
# - the installed AppStream metadata passes that release's appstreamcli --pedantic with
#   no warning;
# - the installed program, started on a private virtual X server in that system, draws
#   its five balls (scripts/five-balls.py finds them).
# Needs root (for the chroot and its namespaces) and Debian's package archive.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/common.sh

release=trixie
system_packages=(g++ cmake make libglut-dev xvfb libgl1-mesa-dri lintian appstream)
install_packages mmdebstrap python3
changes=$(realpath "$(scripts/package.sh --reuse | tail -n 1)")
packages=$(dirname "$changes")
deb=$(ls "$packages"/tavrel-balls_*.deb)
root=$(mktemp -d)
trap 'as_root rm -rf "$root"' EXIT
system=$root/system
started=$SECONDS
# Runs a command in that system, without this machine's TMPDIR (the run's own folder),
# which is no folder there.
in_system() {
  as_root env -u TMPDIR chroot "$system" "$@"
}

echo "A fresh Debian 13 ($release) with ${system_packages[*]}, and $(basename "$deb") installed with apt"
as_root mmdebstrap --quiet --variant=apt --include="$(IFS=,; echo "${system_packages[*]}")" \
  --customize-hook="mkdir \"\$1/srv/package\"" \
  --customize-hook="copy-in $(cd "$packages" && echo *.dsc *.tar.* *.deb *.buildinfo *.changes | sed "s|[^ ]*|$packages/&|g") /srv/package" \
  --customize-hook="chroot \"\$1\" apt-get install -y -qq /srv/package/$(basename "$deb") >/dev/null" \
  "$release" "$system" >/dev/null
# shellcheck disable=SC2016 # dpkg-query's own fields
echo "Made in $((SECONDS - started)) s: $(in_system dpkg-query -W | wc -l) packages," \
  "$(in_system dpkg-query -W -f='tavrel-balls ${Version}\n' tavrel-balls) among them"

# shellcheck disable=SC2016 # expanded by the shell in that system
in_system sh -ec '
  echo "lintian $(lintian --version | cut -d" " -f2) on the packages:"
  lintian --pedantic --display-info --fail-on error,warning /srv/package/*.changes \
    2>/tmp/lintian.errors || { cat /tmp/lintian.errors >&2; echo "lintian found errors or warnings" >&2; exit 1; }
  grep -v "running with root privileges" /tmp/lintian.errors >&2 || true
  echo "(end of lintian'"'"'s findings)"
  echo "appstreamcli $(appstreamcli --version | sed "s/.*: //") on the installed metadata:"
  appstreamcli validate --pedantic --no-net --no-color /usr/share/metainfo/*.metainfo.xml \
    >/tmp/appstream.log 2>&1 || { cat /tmp/appstream.log; exit 1; }
  cat /tmp/appstream.log
  ! grep -q "^[EW]:" /tmp/appstream.log || { echo "appstreamcli warns" >&2; exit 1; }'

copy_tracked_files "$system/src"
# shellcheck disable=SC2016 # expanded by the shell in that system
in_system sh -ec '
  cd /src
  echo "Building with $(g++ --version | head -n 1) and $(cmake --version | head -n 1)"
  cmake -S . -B build -DBUILD_TESTING=OFF -DTAVREL_WERROR=ON >/tmp/configure.log ||
    { cat /tmp/configure.log; exit 1; }
  cmake --build build -j "$(nproc)" >/tmp/build.log || { cat /tmp/build.log; exit 1; }
  test -x build/bin/tavrel-balls
  echo "Built from source, warnings as errors"'

# The installed program on an X server of the system's own: in a network namespace of its
# own, whose abstract sockets no other X server or client shares, and a process namespace
# that ends everything started in it. The server keeps its screen in a file (-fbdir),
# which is read from out here until each ball's colour shows; then the run is told to end.
mkdir -p "$system/tmp/screen"
# shellcheck disable=SC2016 # expanded by the shells in the namespaces
as_root env -u TMPDIR unshare --fork --pid --net --mount sh -c '
  mount -t proc proc "$1/proc" && exec chroot "$1" sh -ec "
    Xvfb :0 -screen 0 1024x768x24 -fbdir /tmp/screen -nolisten tcp 2>/tmp/xvfb.log &
    for wait in \$(seq 600); do [ -S /tmp/.X11-unix/X0 ] && break; sleep 0.1; done
    [ -S /tmp/.X11-unix/X0 ] || { echo \"The X server did not start\" >&2; exit 1; }
    DISPLAY=:0 /usr/bin/tavrel-balls &
    for wait in \$(seq 3000); do [ -e /tmp/seen ] && exit 0; sleep 0.1; done
    echo \"No sign of the balls after five minutes\" >&2
    exit 1"' run "$system" &
run=$!

seen=false
scripts/five-balls.py --wait 300 "$system/tmp/screen/Xvfb_screen0" >"$root/balls.log" 2>&1 && seen=true
as_root touch "$system/tmp/seen"
wait "$run" || true
if ! $seen; then
  echo "The installed program did not show its five balls:" >&2
  cat "$root/balls.log" "$system/tmp/xvfb.log" >&2 || true
  exit 1
fi
echo "The installed program draws its five balls: $(cat "$root/balls.log")"
echo "Checked in $((SECONDS - started)) s"
