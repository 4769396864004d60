# shellcheck shell=bash disable=SC2034
# Sourced by the scripts of the Windows build and its checks under Wine.

# What is built once per machine, outside the clone: freeglut for Windows and the fixed
# Wine display driver, each under a name that says which versions it was made from.
cache_root=${XDG_CACHE_HOME:-$HOME/.cache}/tavrel-balls

# Runs a command as root: directly when root already, otherwise through sudo.
as_root() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

# Installs whichever of the given Debian packages are missing, waiting for another
# install to finish rather than failing on its lock. The package lists are read again
# only when one of the packages is not in them.
install_missing() {
  local missing=() package
  for package in "$@"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' ||
      missing+=("$package")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  if ! command -v apt-get >/dev/null; then
    echo "This needs Debian's packages: ${missing[*]}" >&2
    return 1
  fi
  for package in "${missing[@]}"; do
    if ! apt-cache show "$package" >/dev/null 2>&1; then
      as_root apt-get -o DPkg::Lock::Timeout=600 update -qq
      break
    fi
  done
  echo "Installing ${missing[*]}"
  as_root env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 install -y -qq \
    --no-install-recommends "${missing[@]}" >/dev/null
}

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
