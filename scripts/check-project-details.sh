#!/usr/bin/env bash
# Checks that every file naming the project's maintainer, their address or the project's
# homepage names the same as cmake/project-details.cmake, where each is set once: the
# files that cannot read that setting (debian/control, the changelogs, debian/copyright,
# debian/upstream/metadata, the AppStream metadata) carry copies. Any other file that
# names an address or a homepage in the placeholders' domains must carry the same. Until
# the project has a public home the address and the homepage are placeholders.
set -euo pipefail
cd "$(dirname "$0")/.."

setting() { sed -n "s/^set($1 \"\\(.*\\)\")$/\\1/p" cmake/project-details.cmake; }
maintainer=$(setting vendor)
address=$(setting contact_address)
homepage=$(setting homepage)
for name in maintainer address homepage; do
  [ -n "${!name}" ] || { echo "cmake/project-details.cmake sets no $name" >&2; exit 1; }
done
who="$maintainer <$address>"
status=0

# expect FILE TEXT [TEXT...]: FILE has a line that is exactly each TEXT.
expect() {
  local file=$1 line
  shift
  for line in "$@"; do
    grep -qxF -- "$line" "$file" || { echo "$file has no line: $line" >&2; status=1; }
  done
}
# signed FILE: every entry of the changelog FILE is signed by the maintainer.
signed() {
  local other
  other=$(grep '^ -- ' "$1" | grep -vF -- " -- $who  " || true)
  [ -z "$other" ] || { echo "$1 has entries signed by others than $who:" >&2; echo "$other" >&2; status=1; }
  grep -q '^ -- ' "$1" || { echo "$1 has no signed entry" >&2; status=1; }
}

expect debian/control "Maintainer: $who" "Homepage: $homepage"
expect debian/copyright "Upstream-Contact: $who" "Source: $homepage"
expect debian/upstream/metadata "Contact: $who"
metainfo=(data/*.metainfo.xml)
expect "${metainfo[0]}" "    <name>$maintainer</name>" "  <url type=\"homepage\">$homepage</url>"
signed debian/changelog
signed data/changelog
# The screenshot software centres show is on the homepage, with a caption.
expect "${metainfo[0]}" \
  "      <image type=\"source\" width=\"800\" height=\"600\">${homepage}screenshot.png</image>"
grep -q '<caption>[^<]' "${metainfo[0]}" || { echo "${metainfo[0]}'s screenshot has no caption" >&2; status=1; }
# Every download is stamped with the release's date, data/changelog's newest entry's,
# which debian/changelog's newest entry shares, so that the Debian packages built by
# Debian's tools (which read debian/changelog) carry the same time.
release_date() { grep -m1 '^ -- ' "$1" | sed 's/.*>  //'; }
[ "$(release_date debian/changelog)" = "$(release_date data/changelog)" ] ||
  { echo "debian/changelog's newest entry is not dated as data/changelog's" >&2; status=1; }

# Every address or homepage in the placeholders' domains, in any file of the tree.
while IFS=: read -r file found; do
  case $found in
    "$address" | "$homepage"*) ;;
    *) echo "$file names $found, not $address or $homepage" >&2; status=1 ;;
  esac
done < <(
  if [ "$(git rev-parse --show-toplevel 2>/dev/null)" = "$PWD" ]; then git ls-files -z
  else find . \( -path ./build -o -path ./tests/web/node_modules \) -prune -o -type f -print0; fi |
    xargs -0 grep -oIE '[A-Za-z0-9._-]+@example\.invalid|https?://example\.org[^ )"<>]*' || true)

[ $status -eq 0 ] && echo "The maintainer ($who) and the homepage ($homepage) are the same in every file that names them"
exit $status
