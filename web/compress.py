#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The Marvolan developers
# SPDX-License-Identifier: MIT
"""Writes beside each of a built page's text and binary files its gzip and
brotli copies (NAME.gz, NAME.br), for servers that send those to browsers
that take them. The copies carry no time or name, so a build makes the same
bytes each time.

    compress.py DIR
"""
import gzip
import os
import subprocess
import sys

compressed = ('.html', '.js', '.wasm', '.data', '.webmanifest', '.txt')


def main(folder):
    for name in sorted(os.listdir(folder)):
        path = os.path.join(folder, name)
        if not name.endswith(compressed) or not os.path.isfile(path):
            continue
        with open(path, 'rb') as f:
            data = f.read()
        with open(path + '.gz', 'wb') as f:
            f.write(gzip.compress(data, compresslevel=9, mtime=0))
        subprocess.run(['brotli', '--force', '--best', '--output=' + path + '.br', path], check=True)


if __name__ == '__main__':
    if len(sys.argv) != 2 or not os.path.isdir(sys.argv[1]):
        sys.exit('usage: compress.py DIR')
    main(sys.argv[1])
