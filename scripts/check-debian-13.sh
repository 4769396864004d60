#!/usr/bin/env bash
# Checks the program on Debian 13, the current stable release, from a Debian 12 machine.
# In a fresh Debian 13 system (mmdebstrap, the minimal apt variant, as
# scripts/check-minimal-build.sh makes one of this machine's release) with only what a
# BUILD_TESTING=OFF build needs and a virtual X server:
# - the program builds from source with that release's compiler and CMake, warnings as
#   errors;
# - the Debian package built here on Debian 12 (scripts/package.sh) installs with apt;
# - the installed program, started on a private virtual X server in that system, draws
#   its five balls.
# Needs root (for the chroot and its namespaces) and Debian's package archive.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/common.sh

release=trixie
system_packages=(g++ cmake make freeglut3-dev xvfb libgl1-mesa-dri)
install_packages mmdebstrap python3
deb=$(realpath "$(scripts/package.sh | tail -n 1)")
root=$(mktemp -d)
trap 'as_root rm -rf "$root"' EXIT
system=$root/system
started=$SECONDS

echo "A fresh Debian 13 ($release) with ${system_packages[*]}, and $(basename "$deb") installed with apt"
as_root mmdebstrap --quiet --variant=apt --include="$(IFS=,; echo "${system_packages[*]}")" \
  --customize-hook="copy-in $deb /tmp" \
  --customize-hook="chroot \"\$1\" apt-get install -y -qq /tmp/$(basename "$deb") >/dev/null" \
  "$release" "$system" >/dev/null
# shellcheck disable=SC2016 # dpkg-query's own fields
echo "Made in $((SECONDS - started)) s: $(as_root chroot "$system" dpkg-query -W | wc -l) packages," \
  "$(as_root chroot "$system" dpkg-query -W -f='tavrel-balls ${Version}\n' tavrel-balls) among them"

mkdir -p "$system/src"
git ls-files -z | tar --null -T - -c | tar -x -C "$system/src"
# shellcheck disable=SC2016 # expanded by the shell in that system
as_root chroot "$system" sh -ec '
  cd /src
  echo "Building with $(g++ --version | head -n 1) and $(cmake --version | head -n 1)"
  cmake -S . -B build -DBUILD_TESTING=OFF -DTAVREL_WERROR=ON >/tmp/configure.log ||
    { cat /tmp/configure.log; exit 1; }
  cmake --build build -j "$(nproc)" >/tmp/build.log || { cat /tmp/build.log; exit 1; }
  test -x build/bin/tavrel-balls
  echo "Built from source, warnings as errors"'

# The installed program on an X server of the system's own: in a network namespace of its
# own, whose abstract sockets no other X server or client shares, and a process namespace
# that ends everything started in it. The server keeps its screen in a file (-fbdir),
# which is read from out here until each ball's colour shows; then the run is told to end.
mkdir -p "$system/tmp/screen"
# shellcheck disable=SC2016 # expanded by the shells in the namespaces
as_root unshare --fork --pid --net --mount sh -c '
  mount -t proc proc "$1/proc" && exec chroot "$1" sh -ec "
    Xvfb :0 -screen 0 1024x768x24 -fbdir /tmp/screen -nolisten tcp 2>/tmp/xvfb.log &
    for wait in \$(seq 600); do [ -S /tmp/.X11-unix/X0 ] && break; sleep 0.1; done
    [ -S /tmp/.X11-unix/X0 ] || { echo \"The X server did not start\" >&2; exit 1; }
    DISPLAY=:0 /usr/bin/tavrel-balls &
    for wait in \$(seq 3000); do [ -e /tmp/seen ] && exit 0; sleep 0.1; done
    echo \"No sign of the balls after five minutes\" >&2
    exit 1"' run "$system" &
run=$!

# Which ball's colour each pixel of the screen shows, from its hue whatever its lighting
# (the balls' colours are the scene's, scene::ballColours in src/render/scene_description.h);
# the greys and white of the box and the background are none.
count_balls() {
  python3 - "$1" <<'EOF'
import collections, math, struct, sys
data = open(sys.argv[1], 'rb').read()
header = struct.unpack('>25I', data[:100])
size, width, height, bpp, line, colours = header[0], header[4], header[5], header[11], header[12], header[19]
pixels = data[size + 12 * colours:][:line * height]
assert bpp == 32, bpp
balls = [(1.0, 0.5, 0.5), (0.2, 1.0, 1.0), (0.5, 0.5, 1.0), (0.4, 1.0, 0.2), (0.8, 0.6, 0.3)]
count = [0] * 5
for (b, g, r), n in collections.Counter(zip(pixels[0::4], pixels[1::4], pixels[2::4])).items():
    if max(r, g, b) - min(r, g, b) <= 40:
        continue
    for i, c in enumerate(balls):
        cosine = (r * c[0] + g * c[1] + b * c[2]) / math.sqrt(
            (r * r + g * g + b * b) * (c[0] ** 2 + c[1] ** 2 + c[2] ** 2))
        if cosine > 0.99:
            count[i] += n
            break
print(*count)
EOF
}
seen=false
counts="nothing"
while kill -0 "$run" 2>/dev/null; do
  if [ -s "$system/tmp/screen/Xvfb_screen0" ]; then
    counts=$(count_balls "$system/tmp/screen/Xvfb_screen0")
    # shellcheck disable=SC2086 # the five counts, one argument each
    if python3 -c 'import sys; sys.exit(min(map(int, sys.argv[1:])) < 100)' $counts; then
      seen=true
      touch "$system/tmp/seen"
      break
    fi
  fi
  sleep 0.5
done
wait "$run" || true
if ! $seen; then
  echo "The installed program did not show its five balls; pixels of each ball's colour: $counts" >&2
  cat "$system/tmp/xvfb.log" >&2 || true
  exit 1
fi
echo "The installed program draws its five balls (pixels of each ball's colour: $counts)"
echo "Checked in $((SECONDS - started)) s"
