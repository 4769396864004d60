#!/usr/bin/env bash
# The web page's audit figures, printed: Lighthouse's scores (performance, accessibility,
# best practices, SEO) on a phone and on a desktop, and axe-core's WCAG A and AA findings,
# for the page as scripts/web.sh --serve serves it, in Debian's Chromium
# (bench/web/audit/audit.mjs). Lighthouse and axe-core are installed at the versions
# bench/web/audit/package-lock.json pins, in that folder alone: they are no part of the
# checks, and CI neither installs nor runs them. Builds and installs what it needs.
#   scripts/audit-web.sh
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/common.sh

scripts/web.sh
scripts/web/browser-setup.sh
if ! cmp -s bench/web/audit/package-lock.json bench/web/audit/node_modules/.package-lock.json 2>/dev/null; then
  (cd bench/web/audit && npm ci --no-audit --no-fund --loglevel=error >/dev/null)
fi
node bench/web/audit/audit.mjs
