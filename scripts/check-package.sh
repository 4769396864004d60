#!/usr/bin/env bash
# Checks the Debian packages as Debian would, and never by installing them on this
# machine:
# - the project's details (maintainer, address, homepage) are the same in every file that
#   names them (scripts/check-project-details.sh);
# - lintian --pedantic on the .changes, the source package and the binary ones: any error
#   or warning fails; appstreamcli validate --pedantic on the package's AppStream
#   metadata: any warning fails; appstreamcli compose on the package's files, as Debian's
#   AppStream generator reads them, but without the SVG icon (as on a system that cannot
#   draw one): it must raise no error and find the raster icons, 48, 64 and 128 pixels;
# - one fresh Debian 12 system for the run (mmdebstrap, the variant a build daemon has),
#   as a tarball that serves each of the following afresh: autopkgtest runs the
#   package's tests (debian/tests) against the packages, installed with apt in a copy of
#   it (autopkgtest-virt-unshare): the installed program shows its five balls, its
#   start-up tests pass, and removing and purging it leaves nothing behind; beside it
#   sbuild builds the source package in another copy, as Debian's build daemons do
#   (unshare mode), and compares the packages it makes with these.
# - the paths the .deb installs are those listed in debian/installed-paths, one a line
#   (folders with a / at the end): a path added, moved or lost fails, with the difference
#   shown; the table changes with the package, in the same commit.
# The packages are scripts/package.sh's, built once per run for every check that needs
# them, from the last commit; with --work-tree they are built afresh from the work tree as
# it is, uncommitted changes and all. Which of the two is checked is said first, loudly
# when the work tree differs from the commit checked. A step that cannot run fails the
# check; autopkgtest's skipping a test fails it.
#   scripts/check-package.sh [--work-tree]
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/common.sh

from=(--reuse)
case "${1:-}" in
  "") ;;
  --work-tree) from=(--work-tree) ;;
  *) echo "usage: $0 [--work-tree]" >&2; exit 2 ;;
esac
if [ "$(git rev-parse --show-toplevel 2>/dev/null)" = "$PWD" ]; then
  edits=$(git status --porcelain)
  if [ "${from[0]}" = --work-tree ]; then
    echo "== Checking the packages of the WORK TREE, uncommitted changes and all${edits:+:}"
    [ -z "$edits" ] || while IFS= read -r edit; do echo "     $edit"; done <<<"$edits"
  elif [ -n "$edits" ]; then
    {
      echo "################################################################################"
      echo "## The work tree differs from the commit checked: the packages are made from"
      echo "## commit $(git rev-parse --short HEAD), WITHOUT these changes (--work-tree checks them):"
      while IFS= read -r edit; do echo "##   $edit"; done <<<"$edits"
      echo "################################################################################"
    } >&2
  else
    echo "== Checking the packages of commit $(git rev-parse --short HEAD), which the work tree matches"
  fi
fi

install_packages "${package_packages[@]}" "${system_check_packages[@]}" appstream-compose
changes=$(scripts/package.sh "${from[@]}" | tail -n 1)
packages=$(dirname "$changes")
started=$SECONDS
status=0

echo "== the project's details in every file that names them"
scripts/check-project-details.sh || status=1

echo "== lintian $(lintian --version | awk '{print $2}') on $(basename "$changes")"
lintian --pedantic --display-info --fail-on error,warning "$changes" \
  2> >(grep -v "running with root privileges is not recommended" >&2) ||
  { echo "lintian found errors or warnings" >&2; status=1; }
echo "(end of lintian's findings)"

work=$(mktemp -d)
trap 'as_root rm -rf "$work"' EXIT
dpkg-deb -x "$packages"/tavrel-balls_*.deb "$work/installed"

echo "== the paths that $(basename "$packages"/tavrel-balls_*.deb) installs, against debian/installed-paths"
dpkg-deb -c "$packages"/tavrel-balls_*.deb | awk '{ print $6 }' | sed 's|^\./|/|' | grep -vx / |
  LC_ALL=C sort >"$work/installed-paths"
if LC_ALL=C sort debian/installed-paths | diff -u --label debian/installed-paths \
  --label "the package's paths" - "$work/installed-paths"; then
  echo "The same $(wc -l <"$work/installed-paths") paths"
else
  echo "The package installs other paths than debian/installed-paths lists (- listed, + installed)" >&2
  status=1
fi

metainfo=("$work"/installed/usr/share/metainfo/*.metainfo.xml)
echo "== appstreamcli $(appstreamcli --version | sed 's/.*: //') on $(basename "${metainfo[0]}")"
if ! appstreamcli validate --pedantic --no-net --no-color "${metainfo[@]}" >"$work/appstream.log" 2>&1 ||
  grep -q '^[EW]:' "$work/appstream.log"; then
  echo "appstreamcli finds errors or warnings:" >&2
  status=1
fi
cat "$work/appstream.log"

echo "== appstreamcli compose on the package's files, without the SVG icon"
cp -a "$work/installed" "$work/raster-only"
rm -r "$work/raster-only/usr/share/icons/hicolor/scalable"
appstreamcli compose --no-color --no-net --origin=tavrel-balls --result-root="$work/composed" \
  --hints-dir="$work/composed/hints" "$work/raster-only" >"$work/compose.log" 2>&1 || true
cat "$work/compose.log"
catalog=$work/composed/usr/share/swcatalog/xml/tavrel-balls.xml.gz
if grep -q '^ *E: \|failed' "$work/compose.log" || [ ! -f "$catalog" ]; then
  echo "appstreamcli compose raises errors on the package's files" >&2
  status=1
else
  for size in 48 64 128; do
    zgrep -qF "<icon type=\"cached\" width=\"$size\" height=\"$size\">" "$catalog" ||
      { echo "appstreamcli compose finds no $size-pixel icon in the package" >&2; status=1; }
  done
  echo "Its catalog's icons: $(zgrep -o '<icon type="cached" width="[0-9]*"' "$catalog" | grep -o '[0-9]*' | tr '\n' ' ')"
fi

# sbuild's and autopkgtest's unshare modes run as root inside a user namespace of the
# user who starts them, mapped onto that user's subordinate ids. Debian gives a user made
# with adduser a range; root has none unless given one, as here.
user=$(id -un)
for file in /etc/subuid /etc/subgid; do
  if ! grep -qs "^$user:" "$file"; then
    first=$(awk -F: 'BEGIN { top = 100000 } $2 + $3 > top { top = $2 + $3 } END { print top }' "$file" 2>/dev/null || echo 100000)
    echo "Giving $user the subordinate ids $first-$((first + 65535)) in $file, for the user namespaces"
    if [ "$file" = /etc/subuid ]; then option=--add-subuids; else option=--add-subgids; fi
    as_root usermod "$option" "$first-$((first + 65535))" "$user"
  fi
done

echo "== a fresh Debian 12 system"
# With apt's package lists and apt-ftparchive, with which autopkgtest offers the packages
# under test to apt in it.
image=$work/debian-12.tar
as_root mmdebstrap --quiet --variant=buildd --include=apt-utils --skip=cleanup/apt/lists \
  bookworm "$image" >/dev/null
echo "Made in $((SECONDS - started)) s ($(du -m "$image" | cut -f1) MB)"

# sbuild and autopkgtest run side by side: autopkgtest tests the packages built here, and
# sbuild's build shows that the build daemons' would be the very same.
built=$packages/debian-12
rm -rf "$built"
mkdir -p "$built"
sbuild --chroot-mode=unshare --chroot="$image" --dist=bookworm --no-run-lintian \
  --no-run-autopkgtest --no-run-piuparts --no-apt-upgrade --build-dir="$built" \
  "$packages"/*.dsc >"$work/sbuild.log" 2>&1 &
sbuild=$!

echo "== autopkgtest on the packages, each test in a fresh copy of that system"
rc=0
autopkgtest --output-dir "$work/autopkgtest" "$packages"/*.deb "$packages"/*.dsc -- \
  unshare --tarball "$image" >"$work/autopkgtest.log" 2>&1 || rc=$?
cat "$work/autopkgtest/summary" 2>/dev/null || true
if [ "$rc" -ne 0 ]; then
  cat "$work/autopkgtest.log"
  echo "autopkgtest did not pass every test (status $rc)" >&2
  status=1
fi

echo "== sbuild in it: the source package built as Debian's build daemons build it"
if wait "$sbuild"; then
  # The same packages, unless the two systems' tools differ (this machine's may be older
  # or newer), which their .buildinfo files show.
  for deb in "$built"/*.deb; do
    if cmp -s "$deb" "$packages/$(basename "$deb")"; then
      echo "The same as this machine's build: $(basename "$deb")"
    else
      echo "Not the same as this machine's build: $(basename "$deb"); the tools that differ:"
      diff <(sed -n '/^Installed-Build-Depends:/,/^[A-Z]/p' "$packages"/*.buildinfo) \
        <(sed -n '/^Installed-Build-Depends:/,/^[A-Z]/p' "$built"/*.buildinfo) | grep '^[<>]' || true
    fi
  done
else
  tail -n 60 "$built"/*.build 2>/dev/null || cat "$work/sbuild.log"
  echo "sbuild could not build the source package" >&2
  status=1
fi
echo "Checked in $((SECONDS - started)) s"
exit $status
