#!/usr/bin/env bash
# Builds the Debian source package and its binary packages from debian/, as a Debian
# developer would: the upstream tarball made from the last commit (or from the work tree,
# with its uncommitted changes, when asked; from the tree itself where there is no git),
# without debian/, which goes into the Debian tarball alone, unpacked in a folder of its
# own with debian/ added, the build dependencies that debian/control names installed,
# then dpkg-buildpackage. Everything lands in build/package/: the .dsc, the upstream and
# Debian tarballs, the .deb and its -dbgsym .deb, the .buildinfo and the .changes, the
# SHA-256 sums of the first four (SHA256SUMS), and the build's log. Prints the .changes' path last.
#   scripts/package.sh [--reuse] [--work-tree]
#
# The same sources give the same packages, from git or from the tarball: every tarball is
# made by tar from the files alone (git archive's would carry the commit's id and time),
# in a fixed order, owned by no one in particular, every file stamped with the release's
# date (scripts/common.sh's stamp_with_release_date: data/changelog's newest entry, or a
# given SOURCE_DATE_EPOCH), which dpkg-buildpackage stamps the packages with too
# (debian/changelog's newest entry has the same date); debhelper's flags map the build's
# folder out of the program.
#
# --reuse builds only when build/package/ holds no packages of the last commit yet, else
# prints the .changes it has: the checks that need the packages share one build, and one
# that starts while another builds waits for it. --work-tree packages the files of the
# work tree as they are (those git tracks and those it does not ignore), and is never
# reused.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/common.sh
umask 022

reuse=false work_tree=false
for option in "$@"; do
  case $option in
    --reuse) reuse=true ;;
    --work-tree) work_tree=true ;;
    *) echo "usage: $0 [--reuse] [--work-tree]" >&2; exit 2 ;;
  esac
done
install_packages "${package_packages[@]}"

version=$(dpkg-parsechangelog -S Version)
upstream=${version%-*}
name=$(dpkg-parsechangelog -S Source)
out=build/package
mkdir -p build
exec 9>build/package.lock
flock 9

# What the packages are made from: the commit, the work tree, or the tree when there is
# no git.
if [ "$(git rev-parse --show-toplevel 2>/dev/null)" != "$PWD" ]; then
  made_from="a tree without git"
elif $work_tree; then
  made_from="the work tree of commit $(git rev-parse HEAD), with its uncommitted changes"
  reuse=false
else
  made_from="commit $(git rev-parse HEAD)"
fi
changes=$out/${name}_${version}_$(dpkg-architecture -q DEB_HOST_ARCH).changes
if $reuse && [ -f "$changes" ] && [ "$(cat "$out/made-from" 2>/dev/null)" = "$made_from" ]; then
  echo "The packages of $made_from, built already"
  echo "$changes"
  exit 0
fi

rm -rf "$out"
mkdir -p "$out"
top=$(mktemp -d "$PWD/build/package-work.XXXXXX")
trap 'rm -rf "$top"' EXIT
work=$top
# The files, as the tarball is to hold them, in $work/files.
mkdir "$work/files"
case $made_from in
  commit*) git archive --format=tar HEAD | tar -x -C "$work/files" ;;
  "the work tree"*)
    git ls-files -z --cached --others --exclude-standard |
      while IFS= read -r -d '' file; do [ -e "$file" ] && printf '%s\0' "$file"; done |
      tar --null -T - -c | tar -x -C "$work/files" ;;
  *)
    # What builds, the browser check and dpkg-source's unpacking (.pc) leave is left out.
    tar --exclude=./build --exclude=./tests/web/node_modules --exclude=./.pc -c . |
      tar -x -C "$work/files" ;;
esac
# Whoever writes them (git archive's umask, the builder's): writable by the owner alone.
chmod -R u+rwX,go=rX "$work/files"
if [ "$made_from" != "${made_from#commit}" ] && [ -n "$(git status --porcelain --untracked-files=no)" ]; then
  echo "Note: the packages are made from the last commit; the tree's uncommitted changes are not in them" >&2
fi
stamp_with_release_date
# pack FOLDER TARBALL MEMBER...: the members of FOLDER as a reproducible .tar.gz.
pack() {
  local folder=$1 tarball=$2
  shift 2
  (cd "$folder" && tar --sort=name --format=gnu --owner=0 --group=0 --numeric-owner \
    --mtime="@$SOURCE_DATE_EPOCH" -c "$@") | gzip -9n >"$tarball"
}
orig=$out/${name}_$upstream.orig.tar.gz
mv "$work/files/debian" "$work/debian"
mv "$work/files" "$work/$name-$upstream"
pack "$work" "$orig" "$name-$upstream"
mkdir "$work/unpacked"
tar -xzf "$orig" -C "$work/unpacked"
mv "$work/debian" "$work/unpacked/$name-$upstream/"
cp "$orig" "$work/unpacked/"
work=$work/unpacked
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
# The SHA-256 sums of what is published, beside it (`sha256sum -c SHA256SUMS` there).
(cd "$out" && sha256sum -- *.dsc *.tar.* *.deb >SHA256SUMS)
echo "$made_from" >"$out/made-from"
find "$out" -maxdepth 1 -type f -printf '  %f (%s bytes)\n' | sort
echo "$changes"
