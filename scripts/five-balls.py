#!/usr/bin/env python3
"""Finds the program's five balls on the screen of a virtual X server, in the file the
server keeps its screen in (Xvfb -fbdir: an XWD image).

    five-balls.py [--wait SECONDS] SCREEN-FILE

Each pixel counts for the ball whose colour has its hue, however brightly it is lit; the
greys and white of the box and the background count for none. The colours are the tests'
own statement of them, in tests/support/ball_colours.h, read from there so that the
checks that run the installed program (the Debian 13 check, the package's autopkgtest)
look for the same balls as the tests. Prints the pixels of each ball's colour and exits
with 0 when every ball shows with at least 100 of them, 1 when not. With --wait it looks
again every half second until they show or the time is up.
"""
import collections
import math
import os
import re
import struct
import sys
import time

ENOUGH = 100
HEADER = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'tests', 'support',
                      'ball_colours.h')


def ball_colours(path=HEADER):
    text = open(path, encoding='utf-8').read()
    count = int(re.search(r'ballColourCount\s*=\s*(\d+)\s*;', text).group(1))
    table = re.search(r'ballColours\s*\[[^]]*\]\s*\[3\]\s*=\s*\{(.*?)\};', text, re.S).group(1)
    number = r'\s*([0-9.]+)\s*'
    colours = [tuple(map(float, m)) for m in re.findall(r'\{' + ','.join([number] * 3) + r'\}', table)]
    if len(colours) != count:
        sys.exit(f'{path}: {len(colours)} colours where ballColourCount is {count}')
    return colours


def count_balls(screen, colours):
    """The pixels of each ball's colour on the screen, an XWD file of 32-bit pixels."""
    data = open(screen, 'rb').read()
    if len(data) < 100:
        return [0] * len(colours)
    header = struct.unpack('>25I', data[:100])
    size, height, bpp, line, map_entries = header[0], header[5], header[11], header[12], header[19]
    if bpp != 32:
        sys.exit(f'{screen}: {bpp} bits per pixel, where 32 are expected')
    pixels = data[size + 12 * map_entries:][:line * height]
    count = [0] * len(colours)
    for (b, g, r), n in collections.Counter(zip(pixels[0::4], pixels[1::4], pixels[2::4])).items():
        if max(r, g, b) - min(r, g, b) <= 40:
            continue
        for i, c in enumerate(colours):
            cosine = (r * c[0] + g * c[1] + b * c[2]) / math.sqrt(
                (r * r + g * g + b * b) * (c[0] ** 2 + c[1] ** 2 + c[2] ** 2))
            if cosine > 0.99:
                count[i] += n
                break
    return count


def main(argv):
    wait = 0.0
    if len(argv) == 3 and argv[0] == '--wait':
        wait = float(argv[1])
        argv = argv[2:]
    if len(argv) != 1:
        sys.exit(__doc__)
    colours = ball_colours()
    deadline = time.monotonic() + wait
    count = None
    while True:
        if os.path.exists(argv[0]):
            count = count_balls(argv[0], colours)
            if min(count) >= ENOUGH:
                print('The five balls show; pixels of each ball\'s colour:', *count)
                return 0
        if time.monotonic() >= deadline:
            break
        time.sleep(0.5)
    shown = ' '.join(map(str, count)) if count else 'no screen'
    print(f'The five balls do not show; pixels of each ball\'s colour: {shown}', file=sys.stderr)
    return 1


if __name__ == '__main__':
    sys.exit(main(sys.argv[1:]))
