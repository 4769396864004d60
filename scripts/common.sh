# Sourced by the project's scripts: what the program and its tests need from Debian,
# and how to get it.

# To build and run the program, and to run it on a private X server when there is no
# display.
run_packages=(g++ cmake ninja-build freeglut3-dev libglu1-mesa-dev libgl1-mesa-dri
  xvfb xauth imagemagick xdotool)
# On top of those, to build and run the tests, the fuzz target and the benchmarks, and to
# check the code's health.
test_packages=(libgtest-dev libbenchmark-dev libx11-dev libxtst-dev clang libclang-rt-14-dev
  clang-format clang-tidy gdb valgrind)
# To make the Debian package and check it.
package_packages=(dpkg-dev file desktop-file-utils lintian appstream man-db)

# Runs a command as root: directly when root already, otherwise through sudo.
as_root() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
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
  as_root apt-get update -qq
  as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends \
    "${missing[@]}" >/dev/null
}

# Runs a command on a private virtual X server that is started for it and stopped after.
on_private_display() {
  scripts/private-display.sh "$@"
}
