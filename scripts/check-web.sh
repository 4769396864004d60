#!/usr/bin/env bash
# Checks the web page in headless Chromium (tests/web/web_test.mjs), each test on a page
# of its own and each wait ending within 15 s: the pictures after steps 1, 200 and 1000
# against the reference frames in tests/pictures, 60 steps a second at 30, 60 and 120
# frames a second on a display the test drives, a drawing buffer of the screen's pixels,
# the layout on phones, laptops and zoomed windows, the entries, − and + and the wheel
# against the toolkit's behaviour, pause and reduced motion, pause and the focus ring in
# forced colours, fullscreen, a lost WebGL context (in the scene's worker and on the page),
# the frames the worker has not drawn taken back on a pause, the worker's pictures against
# the main thread's pixel for pixel, the page drawing on its main thread where a worker
# cannot, no frames while hidden, nothing on the console, everything read in a landmark,
# the settings in the address, dark colours, the shared link's card, a start offline,
# and a plain message in the picture's place, in a live region, while it loads, when it is
# late, for each way it cannot run and when its worker fails while it draws; that the
# script and the program are asked for at once; that the value model's parser gives the
# same numbers built with emscripten as built natively; and the files' content-hashed
# names and the server's types, gzip, validators, 405 and 10 s limit
# (tests/web/serve_test.mjs). Builds the page (scripts/web.sh) and installs what is missing.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/common.sh

scripts/web.sh
scripts/web/browser-setup.sh
# The parser's native side, built on its own: the release build's folder may be busy.
install_packages g++
g++ -std=c++17 -O2 -Wall -Wextra -Wpedantic -Werror -Isrc/glui/values \
  tests/web/number_parity.cpp src/glui/values/number_text.cpp \
  -o build/web-build/number-parity-native
# The server's checks (mostly a wait of its 10 s limit) beside the browser's.
node --test --test-concurrency=2 --test-reporter=spec \
  tests/web/serve_test.mjs tests/web/web_test.mjs
