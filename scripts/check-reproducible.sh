#!/usr/bin/env bash
# Checks that the downloads are reproducible: the Windows .exe, its zip and the Debian
# packages (the .deb and its -dbgsym .deb) built twice must be the same, byte for byte;
# where they differ, diffoscope shows how.
#
# Both builds come from the last commit's source package (scripts/package.sh's tarballs,
# unpacked with dpkg-source) as a user who downloads it has it: without git, and without
# SOURCE_DATE_EPOCH, so that every time stamp comes from the tree itself (the changelogs'
# dates). They are made one after the other in two folders of different names and
# lengths, the second in another time zone, umask and locale, each with a freeglut of its
# own built from its source (an empty cache each). The first Debian packages are the
# run's own, which scripts/package.sh built from the git checkout and every check that
# needs them shares; the second build makes them again from the tarballs, without running
# the tests (DEB_BUILD_OPTIONS=nocheck).
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/common.sh

install_packages "${run_packages[@]}" "${package_packages[@]}" g++-mingw-w64-x86-64-posix \
  librsvg2-bin icoutils diffoscope-minimal python3-debian unzip xxd locales
changes=$(realpath "$(scripts/package.sh --reuse | tail -n 1)")
packages=$(dirname "$changes")
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
# Another language, other number and date formats and another collating order for the
# second build, compiled here for it alone (LOCPATH) rather than into the system's
# locales.
mkdir "$root/locales"
localedef -i de_DE -f UTF-8 "$root/locales/de_DE.UTF-8" 2>/dev/null ||
  { echo "Could not compile the locale de_DE.UTF-8 for the second build" >&2; exit 1; }

# build NAME TIME-ZONE UMASK LOCALE WHAT...: unpacks the source package into
# $root/NAME/src, builds WHAT there (windows, debian) with its own cache, and keeps what
# it made in $root/NAME/made.
build() {
  local name=$1 tz=$2 mask=$3 locale=$4 src=$root/$1/src made=$root/$1/made started=$SECONDS
  shift 4
  mkdir -p "$made"
  dpkg-source --no-check -x "$packages"/*.dsc "$src" >/dev/null
  (
    cd "$src"
    umask "$mask"
    unset SOURCE_DATE_EPOCH
    export LOCPATH=$root/locales
    export TZ=$tz LC_ALL=$locale XDG_CACHE_HOME=$root/$name/cache
    [ ! -e .git ] || { echo "The source package holds a git checkout" >&2; exit 1; }
    for what in "$@"; do
      case $what in
        windows)
          scripts/windows.sh >"$made/windows.log" 2>&1 || { cat "$made/windows.log"; exit 1; }
          grep -q '^Building freeglut' "$made/windows.log" ||
            { echo "freeglut was not built anew for $name" >&2; exit 1; }
          cp build/windows/tavrel-balls.exe build/windows/tavrel-balls-*.zip "$made/" ;;
        debian)
          # Without the tests, which the run's own build ran: whether they ran must not
          # change the packages either.
          DEB_BUILD_OPTIONS=nocheck scripts/package.sh >"$made/package.log" 2>&1 ||
            { cat "$made/package.log"; exit 1; }
          cp build/package/*.deb "$made/" ;;
      esac
    done
  )
  echo "Built $* in $src in $((SECONDS - started)) s"
}
build first UTC 022 C.UTF-8 windows
cp "$packages"/*.deb "$root/first/made/"
# A local time far from UTC shows any stamp that is written in local time.
build second-build-elsewhere ZZZ-13 002 de_DE.UTF-8 windows debian

status=0
for made in "$root"/first/made/*.{exe,zip,deb}; do
  name=$(basename "$made")
  other=$root/second-build-elsewhere/made/$name
  if [ ! -f "$other" ]; then
    echo "The second build made no $name" >&2
    status=1
  elif cmp -s "$made" "$other"; then
    echo "The same in both builds: $name ($(stat -c %s "$made") bytes, sha256 $(sha256sum "$made" | cut -c1-16)...)"
  else
    echo "The two builds of $name differ:" >&2
    diffoscope --text - "$made" "$other" | head -n 200 >&2 || true
    status=1
  fi
done
exit $status
