#!/usr/bin/env bash
# Builds the program against an installed GLUI, as a user with GLUI 2.x would: the
# project's own toolkit, installed as a GLUI-shaped package into a temporary prefix, is
# the installed GLUI. The tree is configured with TAVREL_SYSTEM_GLUI=ON twice:
# - against the installed package, found by its CMake package (glui::glui), as the
#   release preset configures it: the whole tree configures, and the program is built
#   (with --whole-tree, the whole tree: tests and benchmarks too);
# - against a copy of the header and the library alone, without the package files,
#   found by cmake/FindGLUI.cmake, as the app preset configures it (the program alone).
# Each program must link the installed library, not the toolkit's sources, and passes
# the program's tests (ctest -L program, which watch the program from outside, built in
# the first of those folders) on a private X server. It uses no build folder of the
# tree's own but build/glui.
#   scripts/check-system-glui.sh [--whole-tree]
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/common.sh

whole_tree=false
case "${1:-}" in
  "") ;;
  --whole-tree) whole_tree=true ;;
  *) echo "usage: $0 [--whole-tree]" >&2; exit 2 ;;
esac

install_packages "${run_packages[@]}" "${test_packages[@]}"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

glui_build=$(build_dir glui)
cmake --build --preset glui
cmake --install "$glui_build" --component glui --prefix "$work/glui" >/dev/null
mkdir -p "$work/bare/include/GL" "$work/bare/lib"
cp "$work/glui/include/GL/glui.h" "$work/bare/include/GL/"
cp -P "$work/glui/lib"/libglui.so* "$work/bare/lib/"

# configure_and_build NAME PRESET EXPECTED-MESSAGE CMAKE-ARGUMENTS...: configures the
# tree with a preset in $work/build-NAME and builds it, checking that it found the
# installed GLUI the expected way.
configure_and_build() {
  local name=$1 preset=$2 expected=$3
  shift 3
  echo "== TAVREL_SYSTEM_GLUI=ON, $name"
  cmake --preset "$preset" -B "$work/build-$name" -DTAVREL_SYSTEM_GLUI=ON "$@" >"$work/$name.log" ||
    { cat "$work/$name.log"; exit 1; }
  grep -F -- "$expected" "$work/$name.log" ||
    { echo "It did not find the installed GLUI as expected: $expected" >&2; cat "$work/$name.log" >&2; exit 1; }
  if [ "$name" = package ] && $whole_tree; then
    cmake --build "$work/build-$name"
  elif [ "$name" = package ]; then
    cmake --build "$work/build-$name" --target tavrel-balls program_tests
  else
    cmake --build "$work/build-$name" --target tavrel-balls
  fi
}

# links PROGRAM LIBRARY-DIR: the program takes the toolkit from the installed library.
links() {
  local program=$1 dir=$2 resolved
  resolved=$(ldd "$program" | awk '$1 == "libglui.so.0" {print $3}')
  if [ "$resolved" != "$dir/libglui.so.0" ]; then
    echo "$program takes libglui.so.0 from '${resolved}', not from $dir" >&2
    exit 1
  fi
  if nm -C --defined-only "$program" | grep -q 'GLUI_Master_Object::'; then
    echo "$program holds the toolkit's own code" >&2
    exit 1
  fi
  echo "$program links $resolved"
}

configure_and_build package release "The program uses the installed GLUI's package: $work/glui/lib/cmake/glui" \
  -DCMAKE_PREFIX_PATH="$work/glui"
links "$work/build-package/bin/tavrel-balls" "$work/glui/lib"

configure_and_build header-and-library app "The program uses the installed GLUI: $work/bare/lib/libglui.so" \
  -DCMAKE_PREFIX_PATH="$work/bare"
links "$work/build-header-and-library/bin/tavrel-balls" "$work/bare/lib"

# The program's tests, built with the first: they run whichever program they are given.
status=0
for name in package header-and-library; do
  echo "== the program's tests, against the program built against the installed GLUI ($name)"
  TAVREL_BALLS_PROGRAM="$work/build-$name/bin/tavrel-balls" \
    ctest --test-dir "$work/build-package" --output-on-failure --no-tests=error -j "$(nproc)" \
    -L '^program$' || status=1
done
exit $status
