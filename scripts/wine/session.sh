#!/usr/bin/env bash
# Runs a command with a fresh Wine prefix of its own, made before the command starts and
# removed after, and exits with the command's status:
#   scripts/wine/session.sh COMMAND [ARGUMENTS...]
# Wine makes a prefix on its first start, which may take a minute; here that is done and
# waited for first, so the command's own waits measure only the program. Wine's offers
# to install Mono and Gecko, which would wait for a click, are turned off.
set -euo pipefail
WINEPREFIX=$(mktemp -d "${TMPDIR:-/tmp}/tavrel-wine.XXXXXX")
# TAVREL_WINE_SESSION tells the scripts started in it to use its prefix.
TAVREL_WINE_SESSION=$WINEPREFIX
export WINEPREFIX TAVREL_WINE_SESSION WINEDEBUG=${WINEDEBUG:--all} WINEDLLOVERRIDES="mscoree,mshtml="
trap 'wineserver -k 2>/dev/null || true; wineserver -w 2>/dev/null || true; rm -rf "$WINEPREFIX"' EXIT
wine wineboot --init >"$WINEPREFIX/wineboot.log" 2>&1 || {
  echo "Wine could not make its prefix:" >&2
  cat "$WINEPREFIX/wineboot.log" >&2
  exit 1
}
wineserver -w
status=0
"$@" || status=$?
exit $status
