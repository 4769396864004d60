#!/usr/bin/env bash
# Checks the code's health: clang-format with the checked-in style on every file, every
# shell script with shellcheck, and clang-tidy with the checked-in checks, every finding
# an error, on the program's, the toolkit's, the benchmarks', the fuzz targets' and the
# web page's code, and with --all on the tests' too. That more than doubles its time, as
# clang-tidy reads through all of GoogleTest's and X's headers for each test; the test
# run leaves it out, and the tests are held to the compiler's warnings, as errors, in
# every build. Each file is checked as the release, fuzz or web build compiles it, so it
# installs what those need and configures them, each in a folder of its own under
# build/lint (it need not build them), where no build or test of those presets is
# disturbed.
#   scripts/lint.sh [--all]
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/common.sh

checked=('src/*.cpp' 'bench/*.cpp')
case "${1:-}" in
  "") ;;
  --all) checked+=('tests/*.cpp') ;;
  *) echo "usage: $0 [--all]" >&2; exit 2 ;;
esac

install_packages "${run_packages[@]}" "${test_packages[@]}" emscripten
lint_builds=build/lint
for preset in release fuzz web; do
  cmake --preset "$preset" -B "$lint_builds/$preset" >/dev/null
done

# The toolkit's layers below its GLUT side know nothing of GL, GLU, GLUT or GLUI's header.
# Their targets' include paths keep them from the layers above; system headers are found
# whatever the paths, so those are looked for here.
if git grep -n '#include <GL/' -- src/glui/values src/glui/behaviour; then
  echo "The toolkit's values and behaviour include GL's headers" >&2
  exit 1
fi

mapfile -t sources < <(git ls-files '*.cpp' '*.h')
echo "clang-format: ${#sources[@]} files"
clang-format --dry-run --Werror "${sources[@]}"

# Every shell script, by its name or its first line, with the files it sources (-x).
mapfile -t shell_scripts < <(
  git ls-files -z | xargs -0 awk 'FNR == 1 { if (/^#!.*[\/ ](ba)?sh$/ || FILENAME ~ /\.sh$/)
    print FILENAME; nextfile }' | sort)
echo "shellcheck: ${#shell_scripts[@]} files"
shellcheck -x "${shell_scripts[@]}"

# Each file is checked with the build that compiles it; headers are checked through them.
# Only findings are shown, not the compiler's count of the warnings it hid.
#   tidy DATABASE [CLANG-TIDY-ARGUMENTS...] -- FILES...
tidy() {
  local database=$1 arguments=()
  shift
  while [ "$1" != -- ]; do
    arguments+=("$1")
    shift
  done
  shift
  echo "clang-tidy: $# files as $(basename "$database") builds them"
  printf '%s\n' "$@" |
    xargs -P "$(nproc)" -n 1 clang-tidy -p "$database" --quiet "${arguments[@]}" 2>&1 |
    { grep -v '^[0-9]* warnings\? generated\.$' || true; }
}
# The files this system's build leaves out (the toolkit's window system for Windows, or for
# none) are not checked: clang-tidy would guess their flags without their headers.
mapfile -t built < <(git ls-files "${checked[@]}" ':!src/webgl/*' ':!src/page/*' ':!tests/web/*' | # web: below
  while read -r file; do
    if grep -qF "\"file\": \"$PWD/$file\"" "$lint_builds/release/compile_commands.json"; then echo "$file"; fi
  done)
tidy "$lint_builds/release" -- "${built[@]}"
mapfile -t fuzzed < <(git ls-files 'fuzz/*.cpp')
tidy "$lint_builds/fuzz" -- "${fuzzed[@]}"

# The web page's code, checked as the web build compiles it, with emscripten's own flags
# from em++ --cflags added, as clang-tidy's own clang knows no emscripten. The page runs
# one thread, for which clang turns thread-safe statics off and would then report every
# global declared in a header; -pthread gives the check the desktop's thread model back.
mapfile -t web < <(git ls-files 'src/webgl/*.cpp' 'src/page/*.cpp' 'tests/web/*.cpp')
read -ra web_flags < <(em++ --cflags | sed 's/-mllvm [^ ]*//g; s/-fno-threadsafe-statics//')
web_args=()
for flag in "${web_flags[@]}" -pthread; do web_args+=("--extra-arg=$flag"); done
tidy "$lint_builds/web" "${web_args[@]}" -- "${web[@]}"

echo "No findings."
