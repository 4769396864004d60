#!/usr/bin/env bash
# Checks the Windows download as a user and a packager find it, without running it:
#   scripts/check-windows-download.sh ZIP
# Its contents are listed, and must be exactly the program, its read-me, the licence and
# the notices, every text with Windows' line ends; the .exe must be the build's, import
# only Windows' own DLLs, and carry its icon (at the sizes Windows shows), its version
# information (the project's version, name and copyright line with the licence's name)
# and a well-formed manifest, all read back out of it with icoutils.
set -euo pipefail
zip=$(realpath "$1")
cd "$(dirname "$0")/.."
repo=$PWD

# The version the Windows build was configured with.
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' build/windows/CMakeCache.txt)
top=tavrel-balls-$version-windows-x86_64
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
  echo "FAILED: $*" >&2
  failures=$((failures + 1))
}

echo "== the Windows download: $(basename "$zip"), $(stat -c %s "$zip") bytes"
unzip -Z "$zip" | sed '1d;$d'
expected="$top/LICENSE.txt $top/README.txt $top/licenses/freeglut.txt $top/licenses/gcc.txt"
expected+=" $top/licenses/mingw-w64.txt $top/tavrel-balls.exe"
found=$(unzip -Z1 "$zip" | grep -v '/$' | sort | tr '\n' ' ')
[ "$found" = "$expected " ] || fail "the zip holds $found, not $expected"
unzip -q "$zip" -d "$work"
cd "$work/$top"

for text in *.txt licenses/*.txt; do
  [ -s "$text" ] || fail "$text is empty"
  if grep -q $'[^\r]$\|^$' "$text"; then fail "$text has lines without Windows' line end"; fi
done
tr -d '\r' <LICENSE.txt | cmp -s - "$repo/LICENSE" || fail "LICENSE.txt is not the project's LICENSE"
grep -q 'SmartScreen' README.txt || fail "the read-me does not say what SmartScreen may ask"
grep -q 'not signed' README.txt || fail "the read-me does not say that the program is unsigned"
grep -q 'Pawel W. Olszta' licenses/freeglut.txt || fail "licenses/freeglut.txt is not freeglut's licence"
grep -q 'winpthreads' licenses/mingw-w64.txt || fail "licenses/mingw-w64.txt does not cover winpthreads"
grep -q 'GCC RUNTIME LIBRARY EXCEPTION' licenses/gcc.txt ||
  fail "licenses/gcc.txt does not hold GCC's runtime library exception"

cmp -s tavrel-balls.exe "$repo/build/windows/tavrel-balls.exe" ||
  fail "the zip's tavrel-balls.exe is not the one built"
imports=$(x86_64-w64-mingw32-objdump -p tavrel-balls.exe | sed -n 's/^\tDLL Name: //p' | sort -f |
  tr '\n' ' ')
echo "It imports: $imports"
for dll in $imports; do
  case ${dll^^} in
    ADVAPI32.DLL | GDI32.DLL | GLU32.DLL | KERNEL32.DLL | MSVCRT.DLL | OPENGL32.DLL | USER32.DLL | \
      WINMM.DLL) ;;
    *) fail "tavrel-balls.exe needs $dll, which Windows does not have" ;;
  esac
done

# The version information: the strings of its StringFileInfo block, as Explorer shows them.
wrestool -x --raw --type=16 tavrel-balls.exe >"$work/version.res"
python3 - "$work/version.res" >"$work/version.txt" <<'EOF'
import re, sys
text = open(sys.argv[1], 'rb').read().decode('utf-16-le', 'replace')
for key in ('FileDescription', 'FileVersion', 'ProductName', 'ProductVersion',
            'LegalCopyright', 'OriginalFilename'):
    match = re.search(key + '\0+([^\0]*)\0', text)
    print(key + '=' + (match.group(1) if match else ''))
EOF
sed 's/^/  /' "$work/version.txt"
copyright=$(grep -m1 '^Copyright ' "$repo/LICENSE")
licence=$(head -n 1 "$repo/LICENSE")
for expected in "FileVersion=$version" "ProductVersion=$version" "ProductName=Tavrel Balls" \
  "OriginalFilename=tavrel-balls.exe" "LegalCopyright=$copyright. $licence."; do
  grep -qxF "$expected" "$work/version.txt" || fail "the version information lacks $expected"
done

# The icon that freeglut gives the window (GLUT_ICON), with the sizes Windows uses.
wrestool -x --type=14 --name=GLUT_ICON tavrel-balls.exe >"$work/icon.ico"
icotool -l "$work/icon.ico" | sed 's/^/  /'
for size in 16 24 32 48 256; do
  icotool -l "$work/icon.ico" | grep -q -- "--width=$size --height=$size " ||
    fail "the icon has no $size by $size image"
done

wrestool -x --raw --type=24 --name=1 tavrel-balls.exe >"$work/manifest.xml"
python3 -c 'import sys, xml.dom.minidom; xml.dom.minidom.parse(sys.argv[1])' \
  "$work/manifest.xml" || fail "the manifest is not well-formed XML"
for declared in 'level="asInvoker"' '>false</dpiAware>' '>unaware</dpiAwareness>'; do
  grep -qF "$declared" "$work/manifest.xml" || fail "the manifest does not declare $declared"
done

if [ "$failures" -gt 0 ]; then
  echo "The Windows download failed $failures checks" >&2
  exit 1
fi
echo "The zip, the program's resources and its imports are as they should be."
