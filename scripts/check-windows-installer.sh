#!/usr/bin/env bash
# Checks the Windows installer as a Windows user meets it, under Wine, in the Wine prefix
# and on the X display that it is started in (scripts/check-windows.sh starts it first in
# the fresh prefix it shares with the zip's check):
#   scripts/check-windows-installer.sh INSTALLER
# - a silent install (/S) asks nothing of an administrator and puts the program, its
#   read-me, licence and notices and an uninstaller in the user's programs folder;
# - the Start menu holds the shortcut "Tavrel Balls" to the program, with its icon, and
#   the current user's "Installed apps" its entry: name, version, publisher, icon, size and
#   the silent uninstall's command;
# - the program starts from the shortcut and shows its window with the five balls;
# - a silent uninstall leaves no file, folder, shortcut or registry key of its own: the
#   prefix's files and registry before the install and after the uninstall are compared,
#   and their difference is shown.
set -euo pipefail
installer=$(realpath "$1")
cd "$(dirname "$0")/.."
if [ -z "${WINEPREFIX:-}" ] || [ ! -d "$WINEPREFIX" ]; then
  echo "$0 runs in a Wine prefix (scripts/wine/session.sh)" >&2
  exit 2
fi
# Wine's menu builder would copy the shortcut into this machine's own menus.
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:+$WINEDLLOVERRIDES;}winemenubuilder.exe=d"
work=$(mktemp -d)
program=
trap '[ -z "$program" ] || kill "$program" 2>/dev/null || true; rm -rf "$work"' EXIT
failures=0
fail() {
  echo "FAILED: $*" >&2
  failures=$((failures + 1))
}
started=$SECONDS

# The prefix as files (a line each, with its size for a file) and as registry entries
# (each value under its key: the registry's own files are left out of the files), without
# what Wine rewrites by itself: the times it keeps beside every key, and the log the
# session's start left.
snapshot() {
  wineserver -w
  (cd "$WINEPREFIX" && find . \( -path ./wineboot.log -o -path './*.reg' \) -prune -o \( -type f -printf 'file %p %s\n' \
    -o -type d -printf 'folder %p\n' -o -type l -printf 'link %p -> %l\n' \) | LC_ALL=C sort)
  for hive in system user userdef; do
    awk -v hive="$hive" '
      /^\[/ { key = $0; sub(/\] [0-9]+$/, "]", key); print hive " " key; next }
      /^#time=/ || /^$/ || /^;;/ || /^WINE REGISTRY/ || /^#arch=/ { next }
      # A long value goes on over lines that end in a backslash: one line here.
      /\\$/ { value = value substr($0, 1, length($0) - 1); next }
      { sub(/^ +/, "", $0); print hive " " key " " value $0; value = "" }' "$WINEPREFIX/$hive.reg"
  done
}
# as_screen PIXELS WIDTH HEIGHT XWD: a window's pixels (8-bit BGRA, a row after another)
# as the screen file of 32-bit pixels that scripts/five-balls.py reads.
as_screen() {
  python3 -c 'import struct, sys
header = [0] * 25
header[0], header[4], header[5], header[11], header[12] = 100, int(sys.argv[2]), int(sys.argv[3]), 32, 4 * int(sys.argv[2])
open(sys.argv[4], "wb").write(struct.pack(">25I", *header) + open(sys.argv[1], "rb").read())' "$@"
}
windows_path() { wine cmd /c "echo $1" 2>/dev/null | tr -d '\r'; }

echo "== the installer under Wine: $(basename "$installer"), $(stat -c %s "$installer") bytes"
snapshot >"$work/before"
local_app_data=$(winepath -u "$(windows_path '%LOCALAPPDATA%')")
start_menu=$(winepath -u "$(windows_path '%APPDATA%')")/Microsoft/Windows/Start\ Menu/Programs
folder="$local_app_data/Programs/Tavrel Balls"
shortcut="$start_menu/Tavrel Balls.lnk"
key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\tavrel-balls'

wine "$installer" /S || fail "the silent install ended with status $?"
wineserver -w
echo "Installed in $((SECONDS - started)) s into $folder:"
(cd "$folder" 2>/dev/null && find . -type f | LC_ALL=C sort | sed 's|^\./|  |')
for file in tavrel-balls.exe README.txt LICENSE.txt licenses/freeglut.txt uninstall.exe; do
  [ -f "$folder/$file" ] || fail "the install put no $file in $folder"
done
cmp -s "$folder/tavrel-balls.exe" build/windows/tavrel-balls.exe ||
  fail "the installed tavrel-balls.exe is not the one built"

if [ -f "$shortcut" ]; then
  # A shell link names its target and its icon's file; both are the installed program.
  links=$(python3 - "$shortcut" <<'EOF'
import re, sys
data = open(sys.argv[1], 'rb').read()
text = data.decode('latin-1') + data.decode('utf-16-le', 'replace')
print(len(re.findall(r'tavrel-balls\.exe', text, re.I)))
EOF
  )
  [ "$links" -ge 2 ] || fail "the shortcut does not name the installed program as its target and its icon"
else
  fail "the Start menu has no shortcut \"Tavrel Balls\" ($shortcut)"
fi

wine reg query "$key" 2>/dev/null | tr -d '\r' >"$work/entry"
sed 's/^/  /' "$work/entry"
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' build/windows/CMakeCache.txt)
for expected in "DisplayName REG_SZ Tavrel Balls" "DisplayVersion REG_SZ $version" \
  "Publisher REG_SZ Tavrel Balls developers" "NoModify REG_DWORD 0x1"; do
  grep -qxF "$expected" <(sed 's/^ *//; s/  */ /g' "$work/entry") ||
    fail "the uninstall entry lacks $expected"
done
for name in DisplayIcon UninstallString QuietUninstallString EstimatedSize InstallLocation; do
  grep -q "^ *$name " "$work/entry" || fail "the uninstall entry has no $name"
done
grep -q '^ *QuietUninstallString .*uninstall\.exe" /S$' "$work/entry" ||
  fail "the uninstall entry's quiet command is not the uninstaller's /S"

# The program, started as a click on the shortcut starts it, shows its window and its
# balls within half a minute.
# (Wine's start asks with a dialog when it finds no shortcut, and waits for an answer.)
window=
[ -f "$shortcut" ] && { wine start /unix "$shortcut" & program=$!; }
for _ in $(seq "$([ -n "$program" ] && echo 60 || echo 0)"); do
  window=$(xdotool search --onlyvisible --name '^Tavrel Balls$' 2>/dev/null | head -n 1) || true
  if [ -n "$window" ] && eval "$(xdotool getwindowgeometry --shell "$window")" &&
    import -window "$window" -depth 8 "bgra:$work/window.bgra" 2>/dev/null &&
    as_screen "$work/window.bgra" "$WIDTH" "$HEIGHT" "$work/window.xwd" &&
    scripts/five-balls.py "$work/window.xwd" >"$work/balls" 2>&1; then
    break
  fi
  window=
  sleep 0.5
done
if [ -n "$window" ]; then
  echo "Started from the shortcut: its window, ${WIDTH}x$HEIGHT, $(cat "$work/balls")"
else
  fail "the program started from the shortcut shows no window with its five balls"
  cat "$work/balls" 2>/dev/null || true
fi
wine taskkill /f /im tavrel-balls.exe >/dev/null 2>&1 || true
wait "$program" 2>/dev/null || true
program=

# The uninstaller runs a copy of itself from the temporary folder and returns at once;
# Wine's server ends when that copy has.
# What it could not delete while it ran (that copy) goes at the next restart, as on
# Windows, which wineboot --restart stands for.
wine "$folder/uninstall.exe" /S || fail "the silent uninstall ended with status $?"
wineserver -w
wine wineboot --restart >/dev/null 2>&1 || fail "Wine's restart failed"
snapshot >"$work/after"
echo "Uninstalled; what differs in the prefix between before the install and after the uninstall (- before, + after):"
if diff "$work/before" "$work/after" >"$work/difference"; then
  echo "  nothing"
else
  grep '^[<>]' "$work/difference" | sed 's/^</  -/; s/^>/  +/'
fi
# Any file left, and anything else that names the program, fails; so does a folder, but
# for two that are not the program's: the user's programs folder, which a Windows profile
# has before any install (a fresh Wine prefix does not), and the empty folder in the
# temporary files that the uninstaller's copy ran from, which Wine's restart leaves where
# Windows' removes it.
left=$(grep '^>' "$work/difference" | grep -i '^> \(file\|link\) \|tavrel\|^> folder' |
  grep -v '^> folder \./drive_c/users/[^/]*/AppData/Local/Programs$' |
  grep -v '^> folder \./drive_c/users/[^/]*/Temp/~nsu[0-9]*\.tmp$' || true)
[ -z "$left" ] || fail "the uninstall left what the install made:
$left"
[ ! -e "$folder" ] || fail "the uninstall left $folder"
[ ! -e "$shortcut" ] || fail "the uninstall left the shortcut"
if wine reg query "$key" >/dev/null 2>&1; then fail "the uninstall left the key $key"; fi

echo "Checked in $((SECONDS - started)) s"
if [ "$failures" -gt 0 ]; then
  echo "The installer failed $failures checks" >&2
  exit 1
fi
echo "The installer installs, starts the program from its shortcut, and uninstalls cleanly."
