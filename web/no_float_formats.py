#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The Marvolan developers
# SPDX-License-Identifier: MIT
"""Fails when a string of the page's program is a printf format with a
floating-point conversion (%f, %g, %e, %a): its vsnprintf is the C library's
integer-only one (web/int_printf.c), which would not print it.

    no_float_formats.py PROGRAM.wasm
"""
import re
import sys

from asyncify import leb  # the wasm file's numbers, read as the Asyncify list's reader does

FLOAT = re.compile(rb'%[-+ #0]*(\d+|\*)?(\.(\d+|\*))?(hh|h|ll|l|L|j|z|t)?[aAeEfFgG]')


def strings(path):
    b = open(path, 'rb').read()
    i = 8
    while i < len(b):
        sid = b[i]
        size, i = leb(b, i + 1)
        if sid == 11:
            n, j = leb(b, i)
            for _ in range(n):
                flags, j = leb(b, j)
                if flags == 1:
                    raise SystemExit('no_float_formats.py: a passive data segment')
                if flags == 2:
                    _, j = leb(b, j)
                while b[j] != 0x0b:
                    j += 1
                length, j = leb(b, j + 1)
                yield from b[j:j + length].split(b'\0')
                j += length
        i += size


def main(path):
    found = sorted({s for s in strings(path) if FLOAT.search(s)})
    if found:
        raise SystemExit('no_float_formats.py: the page\'s program formats floating point, which its '
                         'integer-only vsnprintf (web/int_printf.c) cannot print:\n  ' +
                         '\n  '.join(s.decode('latin-1') for s in found))


if __name__ == '__main__':
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    main(sys.argv[1])
