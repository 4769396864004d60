#!/usr/bin/env bash
# Builds the web page with Debian's emscripten, installing what is missing: build/web/
# then holds index.html, tavrel-balls.<hash>.js, tavrel-balls.<hash>.wasm and the icon,
# which any static web server serves as they are.
#   scripts/web.sh                    builds it
#   scripts/web.sh --serve [port] [--host address]
#                                     and serves it at http://127.0.0.1:port/ (8000); on
#                                     another address (0.0.0.0: all) only when asked
#   scripts/web.sh --screenshot file [phone-file]
#                                     and saves PNGs of the page in headless Chromium
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/common.sh

usage() {
  echo "usage: $0 [--serve [port] [--host address] | --screenshot file [phone-file]]" >&2
  exit 2
}
mode=${1:-}
port=8000 host=127.0.0.1 shots=()
case "$mode" in
  "") ;;
  --serve)
    shift
    if [ $# -gt 0 ] && [ "$1" != --host ]; then port=$1; shift; fi
    if [ $# -gt 0 ]; then
      if [ "$1" != --host ] || [ $# -ne 2 ]; then usage; fi
      host=$2
    fi
    [[ "$port" =~ ^[0-9]+$ ]] || { echo "The port is a number: $port" >&2; exit 2; }
    ;;
  --screenshot) [ $# -eq 2 ] || [ $# -eq 3 ] || usage; shots=("${@:2}") ;;
  *) usage ;;
esac

install_packages emscripten cmake ninja-build
# emscripten runs its tools under Node, which finds Debian's JavaScript packages (acorn)
# by itself only when it is Debian's own Node.
command -v node >/dev/null || install_packages nodejs
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}

build_dir web >/dev/null
cmake --build --preset web >/dev/null
echo "Built build/web: $(cd build/web && stat -c '%n %s bytes' index.html tavrel-balls.*.js tavrel-balls.*.wasm tavrel-balls.svg | paste -sd ',' - | sed 's/,/, /g')"

case "$mode" in
  --serve) exec node scripts/web/serve.mjs build/web "$port" "$host" ;;
  --screenshot) scripts/web/browser-setup.sh && exec node tests/web/screenshot.mjs "${shots[@]}" ;;
esac
