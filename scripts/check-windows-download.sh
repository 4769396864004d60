#!/usr/bin/env bash
# Checks the Windows download as a user and a packager find it, without running it:
#   scripts/check-windows-download.sh ZIP
# Its contents are listed, and must be exactly the program, its read-me, the licence, the
# notices and the licence texts that these name, every text with a byte-order mark and
# Windows' line ends; the read-me gives the panel's ranges and its headings fit; the
# notice of freeglut holds the notices of every freeglut object that the link's map
# names; the .exe must be the build's, a windowed program (the PE header's subsystem 2,
# Windows GUI: a console program, subsystem 3, opens a black console beside its window)
# that opens no console of its own, import only Windows' own DLLs, and carry its icon
# (at the sizes Windows shows), its version information (the project's version, its name,
# also as the file's description, and the copyright line with the licence's name) and a
# well-formed manifest, all read back out of it with icoutils.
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
unzip -q "$zip" -d "$work"
cd "$work/$top"

# Debian's copyright files that are the runtimes' notices name licences by their paths in
# /usr/share/common-licenses; each such licence's text is in the zip, under the name the
# path leads to, and the notice says which file holds it.
licence_texts=""
for notice in licenses/gcc.txt licenses/mingw-w64.txt; do
  [ -f "$notice" ] || continue
  while read -r path; do
    name=$(basename "$(realpath "$path")")
    grep -qF "  $path: $name.txt"$'\r' "$notice" || fail "$notice does not say where $path is"
    if [ -f "licenses/$name.txt" ]; then
      sed '1s/^\xEF\xBB\xBF//' "licenses/$name.txt" | tr -d '\r' |
        cmp -s - <(sed -z 's/\n*$/\n/' "$path") || fail "licenses/$name.txt is not the licence $path"
    fi
    licence_texts+=" $top/licenses/$name.txt"
  done < <(grep -o '/usr/share/common-licenses/[A-Za-z0-9-]*\(\.[0-9]\+\)*' "$notice" | sort -u)
done

expected="$top/LICENSE.txt $top/README.txt $top/licenses/freeglut.txt $top/licenses/gcc.txt"
expected+=" $top/licenses/mingw-w64.txt$licence_texts $top/tavrel-balls.exe"
tr ' ' '\n' <<<"$expected" | LC_ALL=C sort -u >"$work/expected"
unzip -Z1 "$zip" | grep -v '/$' | LC_ALL=C sort >"$work/found"
missing=$(LC_ALL=C comm -23 "$work/expected" "$work/found" | tr '\n' ' ')
extra=$(LC_ALL=C comm -13 "$work/expected" "$work/found" | tr '\n' ' ')
[ -z "$missing" ] || fail "the zip lacks $missing"
[ -z "$extra" ] || fail "the zip holds what it should not: $extra"

# Every entry's owner and group, in the Unix extra field of its local and central
# headers, are 0, whoever built the zip.
python3 - "$zip" <<'EOF' || fail "the zip records its builder as owner"
import struct, sys, zipfile
archive = zipfile.ZipFile(sys.argv[1])
data = open(sys.argv[1], 'rb').read()
bad = []
for info in archive.infolist():
    offset = info.header_offset
    name_length, extra_length = struct.unpack('<HH', data[offset + 26:offset + 30])
    start = offset + 30 + name_length
    for where, extra in (('central', info.extra), ('local', data[start:start + extra_length])):
        pos, owners = 0, None
        while pos + 4 <= len(extra):
            kind, size = struct.unpack('<HH', extra[pos:pos + 4])
            field = extra[pos + 4:pos + 4 + size]
            if kind == 0x7875:
                uid_end = 2 + field[1]
                owners = (int.from_bytes(field[2:uid_end], 'little'),
                          int.from_bytes(field[uid_end + 1:uid_end + 1 + field[uid_end]], 'little'))
            pos += 4 + size
        if owners != (0, 0):
            bad.append('%s (%s header): %s' % (info.filename, where, owners))
for line in bad:
    print('  ' + line, file=sys.stderr)
sys.exit(1 if bad else 0)
EOF

# Every text as Notepad reads it right, old ones too: UTF-8 with a byte-order mark, and
# Windows' line ends.
for text in *.txt licenses/*.txt; do
  [ -s "$text" ] || fail "$text is empty"
  [ "$(head -c 3 "$text" | od -An -tx1 | tr -d ' ')" = efbbbf ] || fail "$text has no byte-order mark"
  if grep -q $'[^\r]$\|^$' "$text"; then fail "$text has lines without Windows' line end"; fi
done
sed '1s/^\xEF\xBB\xBF//' LICENSE.txt | tr -d '\r' | cmp -s - "$repo/LICENSE" ||
  fail "LICENSE.txt is not the project's LICENSE"

# The read-me: what SmartScreen may ask and why, the panel's two ranges as the program
# has them, a heading over the notices that names their folder, and headings underlined
# to their length.
readme=$(sed '1s/^\xEF\xBB\xBF//' README.txt | tr -d '\r')
grep -q 'SmartScreen' <<<"$readme" || fail "the read-me does not say what SmartScreen may ask"
grep -q 'not signed' <<<"$readme" || fail "the read-me does not say that the program is unsigned"
for control in velocity radius; do
  range=$(sed -n "s/.* ${control}Range = {\([0-9]*\)\.0, \([0-9]*\)\.0};.*/\1 to \2/p" \
    "$repo/src/sim/settings.h")
  if [ -z "$range" ]; then
    fail "src/sim/settings.h sets no range of $control that this check can read"
  elif ! tr '\n' ' ' <<<"$readme" | grep -qi "${control}[^.]* $range\b"; then
    fail "the read-me does not give $control's range, $range"
  fi
done
grep -qx 'Licenses' <<<"$readme" || fail "the read-me has no heading Licenses over its notices"
grep -q '"licenses"' <<<"$readme" || fail "the read-me does not name the folder licenses"
if ! awk 'previous != "" && /^(=+|-+)$/ && length($0) != length(previous) {
            print "the underline of \"" previous "\" is " length($0) " long, not " length(previous)
            bad = 1 }
          { previous = $0 } END { exit bad }' <<<"$readme" >"$work/underlines"; then
  fail "in the read-me $(cat "$work/underlines")"
fi

grep -q 'winpthreads' licenses/mingw-w64.txt || fail "licenses/mingw-w64.txt does not cover winpthreads"
grep -q 'GCC RUNTIME LIBRARY EXCEPTION' licenses/gcc.txt ||
  fail "licenses/gcc.txt does not hold GCC's runtime library exception"

# freeglut's notices: the link's map names the objects of freeglut's library that went
# into the program; every comment of their source files (as kept beside the library the
# build used) that speaks of copyright, a permission or a licence must be in
# licenses/freeglut.txt, line for line, under a heading that names the file, and so must
# freeglut's COPYING. The objects are listed with the copyright holders their sources name.
notices=$(sed -n 's/^TAVREL_FREEGLUT_NOTICES:PATH=//p' "$repo/build/windows/CMakeCache.txt")
echo "The objects of freeglut linked, and the copyright holders their sources name:"
if ! python3 - "$repo/build/windows/windows/tavrel-balls.map" "$notices" licenses/freeglut.txt \
  >"$work/freeglut-notices" <<'EOF'; then
import os, re, sys
map_path, notices, zipped = sys.argv[1:]
text = open(zipped, encoding='utf-8-sig').read().replace('\r\n', '\n')
lines = {line.strip() for line in text.split('\n')}
named = {name for line in text.split('\n') if line.startswith('In ') for name in line[3:].split(', ')}
sources = {}
for row in open(os.path.join(notices, 'objects.txt')):
    fields = row.split()
    sources[fields[0]] = fields[1:]
linked = sorted(set(re.findall(r'libglut\.a\(([^)\n]+)\)', open(map_path).read())))
missing = []
if not linked:
    missing.append('the link map names no object of freeglut')
if not re.search(r'\bholds %d objects of freeglut' % len(linked), text):
    missing.append('it does not say that %d objects are linked' % len(linked))
for line in open(os.path.join(notices, 'COPYING')):
    if line.strip() not in lines:
        missing.append('COPYING: ' + line.strip())
for obj in linked:
    if not re.search(r'(^|\s)' + re.escape(obj) + r'[,.]', text, re.M):
        missing.append(obj + ' is not named')
    if obj not in sources:
        missing.append(obj + ': its sources are unknown')
    holders = set()
    for source in sources.get(obj, []):
        code = open(os.path.join(notices, 'source', source), encoding='latin-1').read()
        for comment in re.findall(r'/\*(.*?)\*/', code, re.S):
            if not re.search(r'copyright|permission|licen[cs]e', comment, re.I):
                continue
            if source not in named:
                missing.append('%s (in %s) has no heading' % (source, obj))
            for line in comment.split('\n'):
                line = re.sub(r'^\s*\*+', '', line).strip()
                if line and line not in lines:
                    missing.append('%s (in %s): %s' % (source, obj, line))
                holder = re.match(r'(?:portions )?copyright\s+(?:\(c\)\s*)?[\d, -]*\d,?\s+(?:by\s+)?(.*)',
                                  line, re.I)
                if holder:
                    holders.add(re.sub(r'[. ]*(All Rights Reserved\.?)?$', '', holder.group(1)))
    print('  %s: %s' % (obj, '; '.join(sorted(holders)) or 'COPYING alone'))
for line in sorted(set(missing)):
    print('MISSING ' + line)
sys.exit(1 if missing else 0)
EOF
  fail "licenses/freeglut.txt lacks notices of what is linked:
$(sed -n 's/^MISSING /  /p' "$work/freeglut-notices")"
fi
grep -v '^MISSING' "$work/freeglut-notices" || true

cmp -s tavrel-balls.exe "$repo/build/windows/tavrel-balls.exe" ||
  fail "the zip's tavrel-balls.exe is not the one built"
x86_64-w64-mingw32-objdump -p tavrel-balls.exe >"$work/headers.txt"
subsystem=$(sed -n 's/^Subsystem[[:space:]]*\([0-9a-f]*\).*/\1/p' "$work/headers.txt")
echo "Its subsystem: $(grep '^Subsystem' "$work/headers.txt" | sed 's/^Subsystem[[:space:]]*//')"
[ "$((16#${subsystem:-0}))" -eq 2 ] ||
  fail "tavrel-balls.exe is not a windowed program (subsystem ${subsystem:-unknown}, not 2): Windows opens a console beside it"
if grep -qw 'AllocConsole\|AttachConsole' "$work/headers.txt"; then
  fail "tavrel-balls.exe opens a console of its own"
fi
imports=$(sed -n 's/^\tDLL Name: //p' "$work/headers.txt" | sort -f | tr '\n' ' ')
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
for expected in "FileDescription=Tavrel Balls" "FileVersion=$version" "ProductVersion=$version" "ProductName=Tavrel Balls" \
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
