#!/usr/bin/env bash
# Installs what driving the page in headless Chromium needs: Debian's Chromium and Node,
# and puppeteer-core at the version tests/web/package-lock.json pins (npm ci), as
# Debian's browser moves with its security updates and must stay in step with it.
set -euo pipefail
cd "$(dirname "$0")/../.."
. scripts/common.sh

install_packages chromium
command -v npm >/dev/null || install_packages nodejs npm
if ! cmp -s tests/web/package-lock.json tests/web/node_modules/.package-lock.json 2>/dev/null; then
  (cd tests/web && npm ci --no-audit --no-fund --loglevel=error >/dev/null)
fi
