#!/usr/bin/env bash
# Checks the web page in headless Chromium (tests/web/web_test.mjs): frames 1, 200 and
# 1000 against the reference pictures in tests/pictures, typed entries reaching the
# balls, nothing on the console, no frames while hidden, the layout, and the message
# where there is no WebGL; and that the value model's parser gives the same numbers built
# with emscripten as built natively. Builds the page (scripts/web.sh) and installs what is
# missing.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/common.sh

scripts/web.sh
scripts/web/browser-setup.sh
# The parser's native side, built on its own: the release build's folder may be busy.
install_packages g++
g++ -std=c++17 -O2 -Wall -Wextra -Wpedantic -Werror -Isrc/glui/values \
  tests/web/number_parity.cpp src/glui/values/number_text.cpp -o build/web-build/number-parity-native
node --test --test-reporter=spec tests/web/web_test.mjs
