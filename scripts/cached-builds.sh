# shellcheck shell=bash disable=SC2034
# Sourced by the scripts that build something once per machine from Debian's source
# packages (scripts/debian-source.sh fetches them): freeglut for Windows (scripts/windows.sh)
# and the fixed Wine display driver (scripts/wine/driver.sh), and by their checks.

# What is built once per machine, outside the clone: freeglut for Windows and the fixed
# Wine display driver, each under a name that says which versions it was made from.
cache_root=${XDG_CACHE_HOME:-$HOME/.cache}/tavrel-balls

# Installing packages and running as root are as for every other script.
. scripts/common.sh

# The version of an installed package, or else of the one apt would install.
package_version() {
  dpkg-query -W -f='${Version}' "$1" 2>/dev/null ||
    apt-cache policy "$1" | awk '$1 == "Candidate:" { print $2 }'
}

# The source package that a binary package (installed, or else apt's candidate) was
# built from, and its version, as "name version".
source_of() {
  if dpkg-query -W -f='${source:Package} ${source:Version}\n' "$1" 2>/dev/null; then
    return 0
  fi
  apt-cache show --no-all-versions "$1" | awk -v package="$1" '
    $1 == "Version:" { version = $2 }
    $1 == "Source:" { source = $2; if ($3 != "") { version = $3; gsub(/[()]/, "", version) } }
    END { if (version != "") print (source != "" ? source : package), version }'
}
