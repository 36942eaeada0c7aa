#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The Marvolan developers
# SPDX-License-Identifier: MIT
"""Packs the program's directory for the page: index.data, the files one
after another, and index.data.js, which puts them into /marvolan before the
program starts, from the bytes the page has already fetched
(Module.getPreloadedPackage). The page fetches index.data itself, so the
loader is only the list of the files and their sizes. A file given as
NAME=PATH is packed as NAME, from PATH, in place of the directory's own;
NAME= leaves the directory's own out.

    pack_data.py GAME_DIR OUT_DIR [NAME=PATH | NAME=]...
"""
import json
import os
import sys


def main(game_dir, out_dir, extra):
    files = {n: os.path.join(game_dir, n) for n in os.listdir(game_dir)
             if os.path.isfile(os.path.join(game_dir, n)) and not n.endswith(('.js', '.wasm'))}
    for pair in extra:
        name, _, path = pair.partition('=')
        if path:
            files[name] = path
        else:
            files.pop(name, None)
    # Alike files side by side compress best.
    order = sorted(files, key=lambda n: (os.path.splitext(n)[1], n))
    listed, data = [], bytearray()
    for name in order:
        with open(files[name], 'rb') as f:
            bytes_ = f.read()
        listed += [name, len(bytes_)]
        data += bytes_
    loader = (
        '// The program\'s directory (web/pack_data.py): the files of index.data, put into /marvolan\n'
        '// before the program starts, from the bytes the page fetched.\n'
        '(function (files) {\n'
        '  Module.preRun = [].concat(Module.preRun || [], function () {\n'
        '    var got = Module.getPreloadedPackage && Module.getPreloadedPackage(\'index.data\', %d);\n'
        '    if (!got || got.byteLength !== %d) throw new Error(\'index.data: not the bytes of this release\');\n'
        '    var bytes = new Uint8Array(got), at = 0;\n'
        '    Module.FS_createPath(\'/\', \'marvolan\', true, true);\n'
        '    for (var i = 0; i < files.length; i += 2)\n'
        '      Module.FS_createDataFile(\'/marvolan/\' + files[i], null, bytes.subarray(at, at += files[i + 1]), true, true, true);\n'
        '  });\n'
        '})(%s);\n') % (len(data), len(data), json.dumps(listed, separators=(',', ':')))
    for name, content in (('index.data', bytes(data)), ('index.data.js', loader.encode())):
        path = os.path.join(out_dir, name)
        if os.path.exists(path):
            with open(path, 'rb') as f:
                if f.read() == content:
                    continue
        with open(path, 'wb') as f:
            f.write(content)


if __name__ == '__main__':
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    main(sys.argv[1], sys.argv[2], sys.argv[3:])
