#!/usr/bin/env bash
# Runs a command in a D-Bus session of its own with the accessibility bus up, as a desktop
# where a screen reader may run has it: the session bus, and the AT-SPI bus launcher owning
# org.a11y.Bus on it (its registry starts when first asked for). The command starts once
# the launcher has the name, so that a program started by it finds the bus.
# Usage: tests/accessibility_session.sh command [arguments...]
set -euo pipefail

if [ -z "${TAVREL_ACCESSIBILITY_SESSION:-}" ]; then
  # dbus-daemon says on stderr that it may not raise its file limit, as a user's does.
  exec env TAVREL_ACCESSIBILITY_SESSION=1 dbus-run-session -- "$0" "$@" 2> >(grep -v 'fd limit' >&2)
fi

launcher=/usr/libexec/at-spi-bus-launcher
"$launcher" --launch-immediately >/dev/null 2>&1 &
owned() {
  dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
    org.freedesktop.DBus.NameHasOwner string:org.a11y.Bus 2>/dev/null | grep -q 'boolean true'
}
for _ in $(seq 200); do
  owned && break
  sleep 0.05
done
if ! owned; then
  echo "The AT-SPI bus launcher did not take org.a11y.Bus" >&2
  exit 1
fi
"$@"
