#!/usr/bin/env bash
# Builds the Debian source package and its binary packages from debian/, as a Debian
# developer would: the upstream tarball made from the last commit (git archive; from the
# tree itself where there is no git), without debian/, which goes into the Debian tarball
# alone, unpacked in a folder of its own with debian/ added, the build
# dependencies that debian/control names installed, then dpkg-buildpackage. Everything
# lands in build/package/: the .dsc, the upstream and Debian tarballs, the .deb and its
# -dbgsym .deb, the .buildinfo and the .changes, and the build's log. Prints the
# .changes' path last.
#
# The same commit gives the same packages: dpkg-buildpackage stamps them with
# debian/changelog's date (SOURCE_DATE_EPOCH, unless one is given), debhelper's flags map
# the build's folder out of the program, and the tarball's times, owners and order come
# from the commit, not from the checkout.
#
# scripts/package.sh --reuse builds only when build/package/ holds no packages of the
# last commit yet, else prints the .changes it has: the checks that need the packages
# share one build, and one that starts while another builds waits for it.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/common.sh
umask 022

reuse=false
[ "${1:-}" = --reuse ] && reuse=true
install_packages "${package_packages[@]}"

version=$(dpkg-parsechangelog -S Version)
upstream=${version%-*}
name=$(dpkg-parsechangelog -S Source)
out=build/package
mkdir -p build
exec 9>build/package.lock
flock 9

# What the packages are made from: the commit, or the tree when there is no git.
if [ "$(git rev-parse --show-toplevel 2>/dev/null)" = "$PWD" ]; then
  made_from="commit $(git rev-parse HEAD)"
else
  made_from="a tree without git"
fi
changes=$out/${name}_${version}_$(dpkg-architecture -q DEB_HOST_ARCH).changes
if $reuse && [ -f "$changes" ] && [ "$(cat "$out/made-from" 2>/dev/null)" = "$made_from" ]; then
  echo "The packages of $made_from, built already"
  echo "$changes"
  exit 0
fi

rm -rf "$out"
mkdir -p "$out"
orig=$out/${name}_$upstream.orig.tar.gz
if [ "$made_from" != "a tree without git" ]; then
  if [ -n "$(git status --porcelain --untracked-files=no)" ]; then
    echo "Note: the packages are made from the last commit; the tree's uncommitted changes are not in them" >&2
  fi
  git archive --format=tar --prefix="$name-$upstream/" HEAD ':!debian' | gzip -9n >"$orig"
else
  # Without git the tarball holds the tree as it is, but for what builds leave, stamped
  # with the helper's time, in a fixed order, owned by no one in particular.
  time=$(stamp_with_commit_time && echo "$SOURCE_DATE_EPOCH")
  tar --sort=name --format=gnu --owner=0 --group=0 --numeric-owner --mtime="@$time" \
    --exclude=./build --exclude=./tests/web/node_modules --exclude=./debian \
    --transform="s|^\.|$name-$upstream|" -c . | gzip -9n >"$orig"
fi

work=$(mktemp -d "$PWD/build/package-work.XXXXXX")
trap 'rm -rf "$work"' EXIT
tar -xzf "$orig" -C "$work"
cp "$orig" "$work/"
if [ "$made_from" != "a tree without git" ]; then
  git archive --format=tar HEAD debian | tar -x -C "$work/$name-$upstream"
else
  cp -r debian "$work/$name-$upstream/"
fi
cd "$work/$name-$upstream"
echo "Installing the build dependencies that debian/control names"
apt_get build-dep ./ >/dev/null
echo "Building $name $version from $made_from"
log=$work/build.log
if ! dpkg-buildpackage -us -uc -sa -J"$(nproc)" >"$log" 2>&1; then
  cat "$log" >&2
  echo "dpkg-buildpackage failed" >&2
  exit 1
fi
# The build's warnings, which its long log would hide.
grep -i 'warning' "$log" >&2 || true
cd - >/dev/null
mv "$work"/*.dsc "$work"/*.tar.* "$work"/*.deb "$work"/*.buildinfo "$work"/*.changes \
  "$log" "$out/"
echo "$made_from" >"$out/made-from"
find "$out" -maxdepth 1 -type f -printf '  %f (%s bytes)\n' | sort
echo "$changes"
