#!/usr/bin/env bash
# Checks the Windows build under Wine, each check on a private virtual X server and with
# a fresh Wine prefix: the window "Tavrel Balls" opens at 800 by 600, shows the five
# balls in the box and keeps drawing, the program ends with status 0 when the window is
# closed as a window manager closes it, and a UI Automation client in the prefix finds
# the panel's two spinners through the window.
#   scripts/check-windows.sh          the scene alone
#   scripts/check-windows.sh --panel  and then the panel, under Wine's X11 driver with the
#                                     child window fix (scripts/wine/driver.sh builds it
#                                     once per machine): it shows, an arrow click steps
#                                     a value, a typed entry commits, Ctrl+V and Ctrl+C
#                                     go through the clipboard, the context menu's
#                                     Paste pastes it, the window losing
#                                     the keyboard focus commits an entry, and UI
#                                     Automation sees the focus a click gives.
# First the download, without running it (scripts/check-windows-download.sh says what it
# holds the zip to). Then, in one fresh Wine prefix made once for both, the installer
# (scripts/check-windows-installer.sh: it installs, starts the program from its shortcut
# and uninstalls without a trace) and the scene, run as a Windows user has the program
# from the zip: unpacked into the prefix, with no DLL beside it. It installs what is
# missing and builds both (scripts/windows.sh) first.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/cached-builds.sh

panel=false
case "${1:-}" in
  "") ;;
  --panel) panel=true ;;
  *) echo "usage: $0 [--panel]" >&2; exit 2 ;;
esac

install_packages wine wine64 xvfb xauth libgl1-mesa-dri g++ cmake ninja-build libgtest-dev \
  libx11-dev libxtst-dev libpng-dev libglut-dev icoutils unzip python3 xdotool imagemagick
scripts/windows.sh >/dev/null
# A UI Automation client of the test's own, run in the prefix beside the program.
cmake --build --preset windows --target automation_client >/dev/null
TAVREL_AUTOMATION_CLIENT=$PWD/build/windows/bin/automation_client.exe
export TAVREL_AUTOMATION_CLIENT
zip=$PWD/$(ls build/windows/tavrel-balls-*-windows-x86_64.zip)
installer=$PWD/$(ls build/windows/tavrel-balls-*-windows-x86_64-setup.exe)
cmake -S tests/wine -B build/wine-test -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build/wine-test >/dev/null

status=0
scripts/check-windows-download.sh "$zip" || status=1
# shellcheck disable=SC2016 # expanded in the session
scripts/private-display.sh scripts/wine/session.sh bash -c '
  status=0
  scripts/check-windows-installer.sh "$1" || status=1
  echo "== the Windows build under Wine: the scene, and the panel as UI Automation shows it"
  scripts/wine/from-zip.sh "$2" build/wine-test/wine_test --gtest_filter="Scene.*:Automation.*" ||
    status=1
  exit $status' shared-prefix "$installer" "$zip" || status=1
if $panel; then
  echo "== the Windows build under Wine: the panel, with the fixed X11 driver"
  scripts/wine/with-fixed-driver.sh scripts/private-display.sh scripts/wine/from-zip.sh "$zip" \
    build/wine-test/wine_test --gtest_filter='Panel.*' || status=1
fi
exit $status
