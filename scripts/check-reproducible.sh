#!/usr/bin/env bash
# Checks that the downloads are reproducible, and that a third party who builds the
# released source tarball gets the very files built from git: every download (the
# Windows .exe, its zip and its installer, the Debian source package's tarballs and .dsc,
# the .deb and its -dbgsym .deb, and the SHA-256 sums) built from a git checkout and built
# from the source package must be the same, byte for byte; where they differ, diffoscope
# shows how. Both take their one time from data/changelog's date, whatever the commit's.
#
# The git build is a fresh clone of the last commit, its Debian packages the run's own,
# which scripts/package.sh built from the git checkout and every check that needs them
# shares. The tarball build comes from that source package (unpacked with dpkg-source) as
# a user who downloads it has it: without git, and without SOURCE_DATE_EPOCH, in a folder
# of another name and length, another time zone, umask and locale; its Debian packages
# are made again from the tarballs, without running the tests (DEB_BUILD_OPTIONS=nocheck).
# Each build has a freeglut of its own, built from its source (an empty cache each).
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

# build NAME TIME-ZONE UMASK LOCALE FROM WHAT...: gets the sources into $root/NAME/src
# (FROM: git, a clone of the last commit, or tarball, the source package unpacked), builds
# WHAT there (windows, debian) with its own cache, and keeps what it made in
# $root/NAME/made.
build() {
  local name=$1 tz=$2 mask=$3 locale=$4 from=$5 src=$root/$1/src made=$root/$1/made started=$SECONDS
  shift 5
  mkdir -p "$made"
  if [ "$from" = git ]; then
    git clone --quiet --no-hardlinks --no-checkout "$PWD" "$src"
    git -C "$src" checkout --quiet --detach "$(git rev-parse HEAD)"
  else
    dpkg-source --no-check -x "$packages"/*.dsc "$src" >/dev/null
  fi
  (
    cd "$src"
    umask "$mask"
    unset SOURCE_DATE_EPOCH
    export LOCPATH=$root/locales
    export TZ=$tz LC_ALL=$locale XDG_CACHE_HOME=$root/$name/cache
    if [ "$from" = git ]; then
      [ -d .git ] || { echo "The clone is no git checkout" >&2; exit 1; }
    else
      [ ! -e .git ] || { echo "The source package holds a git checkout" >&2; exit 1; }
    fi
    for what in "$@"; do
      case $what in
        windows)
          scripts/windows.sh >"$made/windows.log" 2>&1 || { cat "$made/windows.log"; exit 1; }
          grep -q '^Building freeglut' "$made/windows.log" ||
            { echo "freeglut was not built anew for $name" >&2; exit 1; }
          cp build/windows/downloads/* "$made/" ;;
        debian)
          # Without the tests, which the run's own build ran: whether they ran must not
          # change the packages either.
          DEB_BUILD_OPTIONS=nocheck scripts/package.sh >"$made/package.log" 2>&1 ||
            { cat "$made/package.log"; exit 1; }
          cp build/package/*.deb build/package/*.dsc build/package/*.tar.* "$made/" ;;
      esac
    done
  )
  echo "Built $* from $from in $src in $((SECONDS - started)) s"
}
build git UTC 022 C.UTF-8 git windows
cp "$packages"/*.deb "$packages"/*.dsc "$packages"/*.tar.* "$root/git/made/"
# A local time far from UTC shows any stamp that is written in local time.
build tarball-elsewhere ZZZ-13 002 de_DE.UTF-8 tarball windows debian

status=0
echo "From git and from the tarball:"
for made in "$root"/git/made/*; do
  name=$(basename "$made")
  [ "${name%.log}" = "$name" ] || continue
  other=$root/tarball-elsewhere/made/$name
  if [ ! -f "$other" ]; then
    echo "The tarball build made no $name" >&2
    status=1
  elif cmp -s "$made" "$other"; then
    printf '  identical  %-48s %9d bytes  sha256 %s\n' "$name" "$(stat -c %s "$made")" \
      "$(sha256sum "$made" | cut -c1-16)..."
  else
    echo "The two builds of $name differ:" >&2
    diffoscope --text - "$made" "$other" | head -n 200 >&2 || true
    status=1
  fi
done
exit $status
