#!/usr/bin/env bash
# Runs a command on a private virtual X server started for it and stopped after, and
# exits with the command's status. The server picks a free display number itself
# (-displayfd), so that servers starting at the same moment never take the same one, and
# only holders of its cookie may connect. It keeps its state when its last client leaves
# (-noreset): a server that resets then refuses the clients that connect meanwhile, and a
# test that starts one program after another would lose its display.
# Usage: scripts/private-display.sh [-s WIDTHxHEIGHT] command [arguments...]
set -euo pipefail

size=1280x1024
if [ "${1:-}" = -s ]; then
  size=$2
  shift 2
fi
dir=$(mktemp -d)
server=
trap '[ -n "$server" ] && kill "$server" 2>/dev/null && wait "$server" 2>/dev/null; rm -rf "$dir"' EXIT

# The server reads every cookie in its file, whatever display the entry names; clients
# look the cookie up by display, so it is added again under the number the server took.
cookie=$(mcookie)
xauth -q -f "$dir/auth" add :0 . "$cookie" 2>/dev/null
Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp -noreset -auth "$dir/auth" \
  3>"$dir/display" 2>"$dir/log" &
server=$!
until grep -qs . "$dir/display"; do
  if ! kill -0 "$server" 2>/dev/null; then
    echo "The virtual X server did not start:" >&2
    cat "$dir/log" >&2
    exit 1
  fi
  sleep 0.1
done
display=:$(cat "$dir/display")
xauth -q -f "$dir/auth" add "$display" . "$cookie"

status=0
DISPLAY=$display XAUTHORITY=$dir/auth "$@" || status=$?
exit $status
