#!/usr/bin/env bash
# Cross-builds the program for 64-bit Windows: build/windows/tavrel-balls.exe, one file
# that runs with nothing else installed. It installs what is missing (MinGW-w64 and the
# build tools, with apt-get), builds freeglut for Windows, statically, from Debian's own
# freeglut source package (once per machine: it is kept under ~/.cache/tavrel-balls),
# then builds the program with it through the toolchain file cmake/mingw-w64-x86_64.cmake.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/cached-builds.sh

install_packages g++-mingw-w64-x86-64-posix cmake ninja-build dpkg-dev
toolchain=$PWD/cmake/mingw-w64-x86_64.cmake
jobs=$(nproc)

read -r freeglut_source freeglut_version < <(source_of libglut-dev)
freeglut=$cache_root/freeglut-$freeglut_version-mingw-w64-$(package_version g++-mingw-w64-x86-64-posix)
if [ ! -f "$freeglut/include/GL/freeglut.h" ]; then
  echo "Building freeglut $freeglut_version for Windows (once: it is kept in $freeglut)"
  mkdir -p "$cache_root"
  work=$(mktemp -d "$cache_root/.freeglut.XXXXXX")
  trap 'rm -rf "$work"' EXIT
  scripts/debian-source.sh "$freeglut_source" "$freeglut_version" "$work/source"
  # Static only, under GLUT's own library name so that CMake's FindGLUT finds it; no demos.
  cmake -S "$work/source" -B "$work/build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$work/prefix" \
    -DFREEGLUT_BUILD_SHARED_LIBS=OFF -DFREEGLUT_BUILD_STATIC_LIBS=ON \
    -DFREEGLUT_REPLACE_GLUT=ON -DFREEGLUT_BUILD_DEMOS=OFF -DFREEGLUT_GLES=OFF >/dev/null
  cmake --build "$work/build" -j "$jobs" >/dev/null
  cmake --install "$work/build" >/dev/null
  rm -rf "$freeglut"
  mv "$work/prefix" "$freeglut"
fi

# Only the program: no tests, benchmarks or fuzzing for Windows.
cmake -S . -B build/windows -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
  -DCMAKE_PREFIX_PATH="$freeglut" -DCMAKE_BUILD_TYPE=Release \
  -DTAVREL_TESTS=OFF -DTAVREL_BENCHMARKS=OFF -DBUILD_TESTING=OFF -DTAVREL_FUZZ=OFF \
  --no-warn-unused-cli >/dev/null
cmake --build build/windows -j "$jobs"
cp build/windows/bin/tavrel-balls.exe build/windows/tavrel-balls.exe
ls -l build/windows/tavrel-balls.exe
