#!/usr/bin/env bash
# Checks the web page in headless Chromium (tests/web/web_test.mjs): frames 1, 200 and
# 1000 against the reference pictures in tests/pictures, typed entries reaching the
# balls, nothing on the console, no frames while hidden, the layout, and the message
# where there is no WebGL. Builds the page (scripts/web.sh) and installs what is missing.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/web.sh
scripts/web/browser-setup.sh
node --test --test-reporter=spec tests/web/web_test.mjs
