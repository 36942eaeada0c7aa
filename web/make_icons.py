#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The Marvolan developers
# SPDX-License-Identifier: MIT
"""make_icons.py SPRITE.bmp OUT_DIR: the page's icons, 192 and 512 pixels
square, from one of the game's 50 x 50 sprites scaled up by whole numbers on
black, as 4-bit palette PNGs (a few hundred bytes each)."""
import struct
import sys
import zlib


def read_sprite(path):
    data = open(path, 'rb').read()
    if len(data) < 1518:
        sys.exit(f'{path}: not a 50 x 50 4-bit sprite')
    # BGRA palette entries after the 54-byte header; rows from the bottom, 28 bytes each.
    palette = [(data[54 + 4 * i + 2], data[54 + 4 * i + 1], data[54 + 4 * i]) for i in range(16)]
    rows = []
    for y in range(50):
        row = data[118 + 28 * (49 - y):118 + 28 * (49 - y) + 25]
        rows.append([(row[x // 2] >> 4) if x % 2 == 0 else (row[x // 2] & 15) for x in range(50)])
    return palette, rows


def chunk(kind, body):
    return struct.pack('>I', len(body)) + kind + body + struct.pack('>I', zlib.crc32(kind + body))


def write_icon(path, size, palette, rows):
    k = size * 3 // 4 // 50
    margin = (size - 50 * k) // 2
    lines = []
    for y in range(size):
        sy = (y - margin) // k
        pixels = [rows[sy][(x - margin) // k] if 0 <= sy < 50 and 0 <= (x - margin) // k < 50 else 0
                  for x in range(size)]
        lines.append(b'\0' + bytes((pixels[x] << 4) | pixels[x + 1] for x in range(0, size, 2)))
    plte = bytes([0, 0, 0]) + b''.join(bytes(c) for c in palette[1:])  # colour 0 is the black ground
    png = (b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', size, size, 4, 3, 0, 0, 0)) +
           chunk(b'PLTE', plte) + chunk(b'IDAT', zlib.compress(b''.join(lines), 9)) + chunk(b'IEND', b''))
    open(path, 'wb').write(png)


if __name__ == '__main__':
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    palette, rows = read_sprite(sys.argv[1])
    for size in (192, 512):
        write_icon(f'{sys.argv[2]}/icon-{size}.png', size, palette, rows)
