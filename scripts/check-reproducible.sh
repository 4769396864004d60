#!/usr/bin/env bash
# Checks that the downloads are reproducible: the sources of the checked-out tree are
# built twice from clean, in two folders of different names and lengths, one after the
# other, the second in another time zone and with another umask, and both with a freeglut
# of their own built from its source (an empty cache each). The Windows .exe, its zip
# and the Debian package of both builds must be the same, byte for byte; where they
# differ, diffoscope shows how. Both take the last commit's time as SOURCE_DATE_EPOCH,
# as the release scripts do.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/common.sh

install_packages "${run_packages[@]}" "${package_packages[@]}" g++-mingw-w64-x86-64-posix \
  librsvg2-bin icoutils diffoscope-minimal python3-debian unzip xxd
SOURCE_DATE_EPOCH=$(git log -1 --format=%ct)
export SOURCE_DATE_EPOCH
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
# The sources as they are now, so that an edit during the check reaches neither build.
mkdir "$root/sources"
git ls-files -z | tar --null -T - -c | tar -x -C "$root/sources"

# build NAME TIME-ZONE UMASK: builds everything in $root/NAME/src, with its own cache, and
# keeps what it made in $root/NAME/made.
build() {
  local name=$1 src=$root/$1/src made=$root/$1/made started=$SECONDS
  mkdir -p "$src" "$made"
  cp -a "$root/sources/." "$src"
  (
    cd "$src"
    umask "$3"
    export TZ=$2 XDG_CACHE_HOME=$root/$name/cache
    scripts/windows.sh >"$made/windows.log" 2>&1 || { cat "$made/windows.log"; exit 1; }
    grep -q '^Building freeglut' "$made/windows.log" ||
      { echo "freeglut was not built anew for $name" >&2; exit 1; }
    scripts/package.sh >"$made/package.log" 2>&1 || { cat "$made/package.log"; exit 1; }
  )
  cp "$src"/build/windows/tavrel-balls.exe "$src"/build/windows/tavrel-balls-*.zip \
    "$src"/build/package/tavrel-balls_*.deb "$made/"
  echo "Built in $src in $((SECONDS - started)) s"
}
build first UTC 022
# A local time far from UTC shows any stamp that is written in local time.
build second-build-elsewhere ZZZ-13 002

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
