#!/usr/bin/env bash
# Prints the path of Wine's X11 display driver (winex11.so) with the fix in
# scripts/wine/winex11-child-window-drawable.patch, built from Debian's own wine source
# package for the installed Wine. It is built once per machine and kept under
# ~/.cache/tavrel-balls/, named by Wine's version; the build's messages go to standard
# error and its log to build/wine-driver.log.
#
# Only that one library is built: Debian's generators make the headers it needs
# (server protocol, OpenGL, Vulkan), configure finds the same X libraries as Debian's
# build, and it is linked against the installed Wine's own ntdll.so and win32u.so.
set -euo pipefail
cd "$(dirname "$0")/../.."
. scripts/cached-builds.sh

install_packages wine wine64 dpkg-dev patch gcc make autoconf flex bison pkg-config perl \
  libxml-libxml-perl khronos-api libvulkan-dev python3 libx11-dev libxext-dev libxi-dev \
  libxrandr-dev libxrender-dev libxcursor-dev libxfixes-dev libxinerama-dev \
  libxcomposite-dev libxxf86vm-dev libgl-dev >&2

read -r wine_source wine_version < <(source_of wine64)
patch_file=$PWD/scripts/wine/winex11-child-window-drawable.patch
# Where the installed Wine keeps its 64-bit Unix libraries, this driver among them.
unix_dir=$(dirname "$(dpkg-query -L libwine | grep '/x86_64-unix/winex11\.so$')")
# Named by Wine's version and by the fix, so that a changed fix is built anew.
driver=$cache_root/wine-$wine_version-$(sha256sum "$patch_file" | cut -c1-12)/winex11.so
if [ -f "$driver" ]; then
  echo "$driver"
  exit 0
fi

echo "Building Wine's X11 driver $wine_version with the child window fix (once: it is kept in $(dirname "$driver"))" >&2
mkdir -p "$cache_root" build
log=$PWD/build/wine-driver.log
work=$(mktemp -d "$cache_root/.wine.XXXXXX")
trap 'rm -rf "$work"' EXIT
started=$SECONDS
step() { echo "== $((SECONDS - started)) s: $*"; }
build() {
  step "the source package"
  scripts/debian-source.sh "$wine_source" "$wine_version" "$work/wine"
  cd "$work/wine"
  patch -p1 <"$patch_file"

  # The files Debian's build generates before configuring (see its debian/rules), but
  # for the Unicode tables, which take minutes and which the driver does not use.
  step "generated files"
  ./debian/scripts/generate server/trace.generated make_requests
  ./debian/scripts/generate server/request.generated make_requests
  ./tools/make_requests
  (cd dlls/opengl32 && ./make_opengl)
  (cd dlls/winevulkan && /usr/bin/python3 ./make_vulkan -x /usr/share/vulkan/registry/vk.xml)
  sed -n 's/^\tln -sf \(\.\.\/[^ ]*\) \([^ ]*\)$/\1 \2/p' debian/rules |
    while read -r target link; do ln -sf "$target" "$link"; done
  # Wine's makefile generator reads every source of the tree; those that only the
  # Unicode generator would have made stand in as empty files.
  find . -name Makefile.in -exec awk '
      function flush(  k) {
        for (k = 1; k <= n; k++) print dir, (parent == "" ? "." : parent), listed[k]
        n = 0; parent = ""
      }
      FNR == 1 { flush(); listing = 0; dir = FILENAME; sub(/\/Makefile\.in$/, "", dir) }
      $1 == "PARENTSRC" { parent = $3 }
      /^(SOURCES|[A-Z_]*SRCS)[ \t]*=/ { listing = 1 }
      listing { for (k = 1; k <= NF; k++) if ($k !~ /[=\\$]/) listed[++n] = $k
                if ($NF != "\\") listing = 0 }
      END { flush() }' {} + |
    while read -r dir parent source; do
      [ -e "$dir/$source" ] || [ -e "$dir/$parent/$source" ] ||
        { mkdir -p "$(dirname "$dir/$source")" && : >"$dir/$source"; }
    done

  step configure
  autoreconf -fi
  ./configure --enable-win64 --without-mingw --disable-tests \
    CFLAGS="-O2 -g0 -Wno-array-bounds -Wno-unused-function -Wno-format"
  # The driver alone, against the installed ntdll.so and win32u.so, which make is told
  # not to build.
  step make
  ln -sf "$unix_dir/ntdll.so" dlls/ntdll/ntdll.so
  ln -sf "$unix_dir/win32u.so" dlls/win32u/win32u.so
  # Wine's makefile names each bison run's two outputs (.tab.c and .tab.h) as separate
  # targets, so a parallel make may run bison twice at once and compile a parser against
  # a header being rewritten. The build tools' parsers, all the driver needs, are
  # generated first, one at a time.
  mapfile -t parsers < <(grep -oE '^tools/[^ :#]+\.tab\.c' Makefile | sort -u)
  [ ${#parsers[@]} -gt 0 ] && make "${parsers[@]}"
  make -j "$(nproc)" -o dlls/ntdll/ntdll.so -o dlls/win32u/win32u.so dlls/winex11.drv/winex11.so
  step finished
}
# In the background, so that its first failing command ends it: in a condition it would
# carry on.
build >"$log" 2>&1 &
if ! wait $!; then
  echo "Building the driver failed; the end of its log ($log):" >&2
  tail -n 30 "$log" >&2
  exit 1
fi
mkdir -p "$(dirname "$driver")"
strip --strip-unneeded -o "$driver.new" "$work/wine/dlls/winex11.drv/winex11.so"
mv "$driver.new" "$driver"
echo "Built it in $((SECONDS - started)) s" >&2
echo "$driver"
