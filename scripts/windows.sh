#!/usr/bin/env bash
# Cross-builds the program for 64-bit Windows and packs what a Windows user downloads:
#   build/windows/tavrel-balls.exe                           one file that runs with nothing
#                                                            else installed
#   build/windows/tavrel-balls-<version>-windows-x86_64.zip  the .exe with a read-me, the
#                                                            licence and the notices of all
#                                                            it holds (and a .sha256 beside)
#   build/windows/tavrel-balls-<version>-windows-x86_64-setup.exe
#                                                            the installer of the same files
#                                                            (data/windows/tavrel-balls.nsi.in)
# and gathers the downloads in build/windows/downloads/, beside their SHA-256 sums
# (SHA256SUMS, which `sha256sum -c SHA256SUMS` checks there).
# It installs what is missing (MinGW-w64 and the build tools, with apt-get), builds
# freeglut for Windows, statically, from Debian's own freeglut source package (once per
# machine: it is kept under ~/.cache/tavrel-balls, with freeglut's licence), then builds
# the program with it through the preset "windows" and packs the zip with CPack. The same
# sources give the same bytes, from git or from the source tarball: everything is stamped
# with one time, SOURCE_DATE_EPOCH, which common.sh's stamp_with_release_date sets when it
# is not given (data/changelog's newest entry's date); nothing else works the time out.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/cached-builds.sh

install_packages g++-mingw-w64-x86-64-posix cmake ninja-build dpkg-dev librsvg2-bin icoutils strip-nondeterminism \
  nsis unzip
toolchain=$PWD/cmake/mingw-w64-x86_64.cmake
jobs=$(nproc)
stamp_with_release_date

read -r freeglut_source freeglut_version < <(source_of libglut-dev)
# The last part names what is kept (the library, its headers and what its notices are
# taken from): it changes whenever that does, so that an older cache is built anew, under
# a name of its own.
freeglut=$cache_root/freeglut-$freeglut_version-mingw-w64-$(package_version g++-mingw-w64-x86-64-posix)-with-notices
notices=share/doc/freeglut
if [ ! -f "$freeglut/include/GL/freeglut.h" ] || [ ! -f "$freeglut/$notices/objects.txt" ]; then
  echo "Building freeglut $freeglut_version for Windows (once: it is kept in $freeglut)"
  mkdir -p "$cache_root"
  work=$(mktemp -d "$cache_root/.freeglut.XXXXXX")
  trap 'rm -rf "$work"' EXIT
  scripts/debian-source.sh "$freeglut_source" "$freeglut_version" "$work/source"
  # Static only, under GLUT's own library name so that CMake's FindGLUT finds it; no demos.
  # The temporary folder's name stays out of the objects.
  cmake -S "$work/source" -B "$work/build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$work/prefix" \
    -DCMAKE_C_FLAGS="-ffile-prefix-map=$work=." \
    -DFREEGLUT_BUILD_SHARED_LIBS=OFF -DFREEGLUT_BUILD_STATIC_LIBS=ON \
    -DFREEGLUT_REPLACE_GLUT=ON -DFREEGLUT_BUILD_DEMOS=OFF -DFREEGLUT_GLES=OFF >/dev/null
  cmake --build "$work/build" -j "$jobs" >/dev/null
  cmake --install "$work/build" >/dev/null
  # Its licence asks that its notices go with every copy, and its files carry more than
  # COPYING's: the program's build writes the zip's notice from what is kept here, for the
  # objects of the library that its link takes. objects.txt names, for each object of the
  # library, the files of freeglut's source that its compilation read (its .c file and
  # freeglut's own headers, as ninja recorded them); source/ keeps those files as they are.
  install -D -m 644 "$work/source/COPYING" "$work/prefix/$notices/COPYING"
  echo "$freeglut_source $freeglut_version" >"$work/prefix/$notices/source-package.txt"
  ninja -C "$work/build" -t deps | awk -v source="$work/source/" '
    /^[^ ]/ { object = $1; sub(/:$/, "", object); sub(/.*\//, "", object); order[++n] = object }
    /^    / && index($1, source) == 1 { files[object] = files[object] " " substr($1, length(source) + 1) }
    END { for (i = 1; i <= n; i++) print order[i] files[order[i]] }' |
    LC_ALL=C sort >"$work/prefix/$notices/objects.txt"
  mkdir "$work/prefix/$notices/source"
  (cd "$work/source" && awk '{ for (i = 2; i <= NF; i++) print $i }' "$work/prefix/$notices/objects.txt" |
    LC_ALL=C sort -u | xargs cp --parents -t "$work/prefix/$notices/source" --)
  rm -rf "$freeglut"
  mv "$work/prefix" "$freeglut"
fi

# Only the program: no tests, benchmarks or fuzzing for Windows. Configured afresh, so
# that a cache of another freeglut is not taken over.
cmake --preset windows --fresh -DCMAKE_PREFIX_PATH="$freeglut" >/dev/null
cmake --build --preset windows -j "$jobs"
cp build/windows/bin/tavrel-balls.exe build/windows/tavrel-balls.exe
# CPack's ZIP generator writes local times: the build's are read as UTC. Its progress
# lines are left out; whatever else it says (a warning that the zip cannot be made
# reproducible, say) is shown.
output=$(TZ=UTC cpack --preset windows 2>&1) || { echo "$output" >&2; exit 1; }
grep -v '^CPack: ' <<<"$output" >&2 || true
zip=$(sed -n 's/^CPack: - package: \(.*\) generated\.$/\1/p' <<<"$output")
[ -f "$zip" ] || { echo "cpack made no zip:" >&2; echo "$output" >&2; exit 1; }
# The installer, from the zip's own files, each stamped with the release's date as in the
# zip, and told the space they take (in KiB, as "Installed apps" shows it).
files=$PWD/build/windows/installer-files
rm -rf "$files"
mkdir -p "$files"
unzip -q "$zip" -d "$files"
files=$(echo "$files"/tavrel-balls-*)
find "$files" -exec touch --no-dereference --date="@$SOURCE_DATE_EPOCH" {} +
size_kb=$(du -sk --apparent-size "$files" | cut -f1)
makensis -V2 -INPUTCHARSET UTF8 -DFILES="$files" -DSIZE_KB="$size_kb" build/windows/windows/tavrel-balls.nsi
installer=$(ls build/windows/tavrel-balls-*-windows-x86_64-setup.exe)

downloads=build/windows/downloads
rm -rf "$downloads"
mkdir "$downloads"
cp build/windows/tavrel-balls.exe "$zip" "$installer" "$downloads/"
(cd "$downloads" && sha256sum -- * >SHA256SUMS)
ls -l "$downloads"
