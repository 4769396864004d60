#!/usr/bin/env bash
# Builds the web page with Debian's emscripten, installing what is missing: build/web/
# then holds index.html, tavrel-balls.js and tavrel-balls.wasm, which any static web
# server serves as they are.
#   scripts/web.sh                    builds it
#   scripts/web.sh --serve [port]     and serves it at http://127.0.0.1:port/ (8000)
#   scripts/web.sh --screenshot file  and saves a PNG of the page in headless Chromium
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/common.sh

mode=${1:-}
case "$mode" in
  "") ;;
  --serve) port=${2:-8000} ;;
  --screenshot) [ $# -eq 2 ] || { echo "usage: $0 --screenshot file" >&2; exit 2; }; shot=$2 ;;
  *) echo "usage: $0 [--serve [port] | --screenshot file]" >&2; exit 2 ;;
esac
if [ "$mode" = --serve ] && ! [[ "$port" =~ ^[0-9]+$ ]]; then
  echo "The port is a number: $port" >&2
  exit 2
fi

install_packages emscripten cmake ninja-build
# emscripten runs its tools under Node, which finds Debian's JavaScript packages (acorn)
# by itself only when it is Debian's own Node.
command -v node >/dev/null || install_packages nodejs
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}

build_dir web >/dev/null
cmake --build --preset web >/dev/null
echo "Built build/web: $(cd build/web && stat -c '%n %s bytes' index.html tavrel-balls.js tavrel-balls.wasm | paste -sd ',' - | sed 's/,/, /g')"

case "$mode" in
  --serve) exec node scripts/web/serve.mjs build/web "$port" ;;
  --screenshot) scripts/web/browser-setup.sh && exec node tests/web/screenshot.mjs "$shot" ;;
esac
