#!/usr/bin/env bash
# Runs a command with Wine's X11 display driver replaced by the fixed one that
# scripts/wine/driver.sh builds (child windows, such as GLUT subwindows, then show):
#   scripts/wine/with-fixed-driver.sh COMMAND [ARGUMENTS...]
# The fixed driver is bind-mounted over the system's in a mount namespace of the
# command's own, so that no system file changes and nothing else sees it. As root that
# is a plain private mount namespace; otherwise a user namespace, where the user is
# root of the namespace alone.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
driver=$("$here/driver.sh")
system_driver=$(dpkg-query -L libwine | grep '/x86_64-unix/winex11\.so$')
if [ "$(id -u)" -eq 0 ]; then
  namespace=(unshare --mount --propagation private)
else
  namespace=(unshare --map-root-user --mount --propagation private)
fi
# shellcheck disable=SC2016 # the inner shell expands its own arguments
exec "${namespace[@]}" sh -c 'mount --bind "$1" "$2" && shift 2 && exec "$@"' sh \
  "$driver" "$system_driver" "$@"
