# Sourced by the project's scripts: what the program and its tests need from Debian,
# and how to get it.

# To build and run the program, and to run it on a private X server when there is no
# display.
run_packages=(g++ cmake ninja-build freeglut3-dev libglu1-mesa-dev libgl1-mesa-dri
  xvfb xauth imagemagick xdotool)
# On top of those, to build and run the tests, the fuzz target and the benchmarks, and to
# check the code's health.
test_packages=(libgtest-dev libbenchmark-dev libx11-dev libxtst-dev libpng-dev clang
  libclang-rt-14-dev clang-format clang-tidy valgrind openbox)
# To make the Debian package and check it.
package_packages=(dpkg-dev file desktop-file-utils lintian appstream man-db)

# Runs a command as root: directly when root already, otherwise through sudo.
as_root() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

# Runs apt-get as root, without questions. While another apt-get or an unattended upgrade
# holds the package manager's lock it waits for it: dpkg's lock through apt's own timeout,
# and the package lists' lock, which apt-get update does not wait for, by trying again.
apt_get() {
  local try errors
  errors=$(mktemp)
  for try in $(seq 60); do
    if as_root env DEBIAN_FRONTEND=noninteractive apt-get -y -qq -o DPkg::Lock::Timeout=600 \
      "$@" 2>"$errors"; then
      rm -f "$errors"
      return 0
    fi
    grep -q 'Could not get lock\|Unable to lock' "$errors" || break
    [ "$try" -eq 1 ] && echo "Waiting for another package manager to finish" >&2
    sleep 10
  done
  cat "$errors" >&2
  rm -f "$errors"
  return 1
}

# Installs whichever of the given Debian packages are missing.
install_packages() {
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
  echo "Installing ${missing[*]}"
  apt_get update
  apt_get install --no-install-recommends "${missing[@]}" >/dev/null
}

# Configures a preset of CMakePresets.json and prints the folder it builds in, as the
# preset names it; the build's programs are in its bin/.
build_dir() {
  local output
  output=$(cmake --preset "$1") || { echo "$output" >&2; return 1; }
  cmake -DPRESET="$1" -P cmake/preset-binary-dir.cmake
}

# Exports the last commit's time as SOURCE_DATE_EPOCH, unless one is given, for the
# builds of the downloads to stamp everything with: the same commit, the same bytes.
stamp_with_commit_time() {
  if [ -z "${SOURCE_DATE_EPOCH:-}" ] && git rev-parse --git-dir >/dev/null 2>&1; then
    SOURCE_DATE_EPOCH=$(git log -1 --format=%ct)
    export SOURCE_DATE_EPOCH
  fi
}

# Runs a command on a private virtual X server that is started for it and stopped after.
on_private_display() {
  scripts/private-display.sh "$@"
}
