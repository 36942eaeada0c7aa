#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The Marvolan developers
# SPDX-License-Identifier: MIT
"""Stamps a built page with its release: a key made from every file the page
loads, written into index.html (which asks for its files under that key) and
sw.js (whose cache is named by it, so a new release is a new worker).

    release.py DIR
"""
import hashlib
import os
import re
import sys

stamp = re.compile(r"(\brelease = ')[^']*(')")
stamped = ('index.html', 'sw.js')
copies = ('.gz', '.br')  # compress.py's, made from the stamped files


def main(folder):
    digest = hashlib.sha256()
    for name in sorted(os.listdir(folder)):
        path = os.path.join(folder, name)
        if name == 'sw.js' or name.endswith(copies) or not os.path.isfile(path):
            continue
        with open(path, 'rb') as f:
            data = f.read()
        if name == 'index.html':
            data = stamp.sub(r"\1\2", data.decode('utf-8')).encode('utf-8')
        digest.update(name.encode('utf-8') + b'\0' + str(len(data)).encode('ascii') + b'\0' + data)
    key = digest.hexdigest()[:16]
    for name in stamped:
        path = os.path.join(folder, name)
        with open(path, encoding='utf-8') as f:
            text = f.read()
        new = stamp.sub(r"\g<1>" + key + r"\2", text)
        if new != text:
            with open(path, 'w', encoding='utf-8') as f:
                f.write(new)
    print(key)


if __name__ == '__main__':
    if len(sys.argv) != 2 or not os.path.isdir(sys.argv[1]):
        sys.exit('usage: release.py DIR')
    main(sys.argv[1])
