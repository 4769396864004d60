#!/usr/bin/env bash
# Fetches and unpacks a Debian source package, with Debian's patches applied, into a
# directory: scripts/debian-source.sh PACKAGE VERSION DIRECTORY
# When the system's apt has no source packages enabled, it uses a private apt
# configuration for this one download: the system's own sources, each entry also as a
# source entry, with package lists of its own in a temporary directory. Nothing of the
# system's configuration is changed and no address is written anywhere but there.
set -euo pipefail
package=$1 version=$2 into=$3

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

apt_options=()
if ! apt-cache showsrc --only-source "$package" 2>/dev/null | grep -qx "Version: $version"; then
  mkdir -p "$work/sources.list.d" "$work/lists/partial" "$work/cache/archives/partial"
  # deb822 files: each enabled stanza that lists binary packages is repeated with the
  # type deb-src and its other fields (addresses, suites, components, keys) unchanged.
  for file in /etc/apt/sources.list.d/*.sources; do
    [ -e "$file" ] || continue
    awk '
      function flush() {
        if (stanza != "" && binary && enabled) printf "%s\n", stanza
        stanza = ""; binary = 0; enabled = 1
      }
      BEGIN { enabled = 1 }
      /^[ \t]*$/ { flush(); next }
      /^#/ { next }
      tolower($1) == "types:" {
        for (k = 2; k <= NF; k++) if ($k == "deb") binary = 1
        stanza = stanza "Types: deb-src\n"
        next
      }
      tolower($1) == "enabled:" && tolower($2) == "no" { enabled = 0 }
      { stanza = stanza $0 "\n" }
      END { flush() }
    ' "$file" >"$work/sources.list.d/$(basename "$file")"
  done
  # One-line files: each "deb" line again as "deb-src".
  for file in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -e "$file" ] || continue
    sed -n 's/^[[:space:]]*deb[[:space:]]/deb-src /p' "$file" >>"$work/sources.list"
  done
  touch "$work/sources.list"
  apt_options=(-o "Dir::Etc::SourceList=$work/sources.list"
    -o "Dir::Etc::SourceParts=$work/sources.list.d"
    -o "Dir::State::Lists=$work/lists" -o "Dir::Cache=$work/cache")
  # As root apt downloads as its own unprivileged user, who cannot write here.
  [ "$(id -u)" -ne 0 ] || apt_options+=(-o APT::Sandbox::User=root)
  echo "Reading the source package lists (privately: source packages are not enabled)"
  apt-get "${apt_options[@]}" update -qq
fi

mkdir -p "$work/download"
(cd "$work/download" && apt-get "${apt_options[@]}" source -qq --only-source "$package=$version" >/dev/null)
rm -rf "$into"
mkdir -p "$(dirname "$into")"
mv "$work/download/$(cd "$work/download" && find . -mindepth 1 -maxdepth 1 -type d | head -1)" "$into"
