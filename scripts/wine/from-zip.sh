#!/usr/bin/env bash
# Runs a command with the Windows zip unpacked into a fresh Wine prefix of its own
# (scripts/wine/session.sh makes it), or into the prefix of the session it is started in,
# where a Windows user would unpack it, on drive C:, and TAVREL_BALLS_EXE naming the
# program there:
#   scripts/wine/from-zip.sh ZIP COMMAND [ARGUMENTS...]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
TAVREL_BALLS_ZIP=$(realpath "$1")
export TAVREL_BALLS_ZIP
shift
session=("$here/session.sh")
[ -z "${TAVREL_WINE_SESSION:-}" ] || session=()
# shellcheck disable=SC2016 # expanded in the session, where WINEPREFIX is set
exec "${session[@]}" sh -ec '
  unzip -q "$TAVREL_BALLS_ZIP" -d "$WINEPREFIX/drive_c"
  TAVREL_BALLS_EXE=$(echo "$WINEPREFIX"/drive_c/tavrel-balls-*/tavrel-balls.exe)
  export TAVREL_BALLS_EXE
  exec "$@"' from-zip "$@"
