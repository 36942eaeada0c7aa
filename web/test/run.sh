#!/bin/sh
# SPDX-FileCopyrightText: 2026 The Marvolan developers
# SPDX-License-Identifier: MIT
# Builds the browser version (preset "web": build-web/web, with its native data
# tools from the native build in build) and plays it in Debian's Chromium.
#   web/test/run.sh                          build, then test
#   MARVOLAN_WEB_DIR=DIR web/test/run.sh     test a page already built in DIR
#   MARVOLAN_SHOTS=DIR                       also save the test's screenshots in DIR
# scripts/install-deps installs what it uses (Debian's emscripten and Chromium,
# the npm package of package-lock.json); the test needs no network: the page is
# served from this machine.
set -e
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)

missing=""
command -v em++ >/dev/null 2>&1 || missing="$missing emscripten"
[ -x /usr/bin/chromium ] || missing="$missing chromium"
[ -d "$here/node_modules/playwright-core" ] || missing="$missing playwright-core"
[ -z "$missing" ] || { echo "web/test/run.sh needs$missing: run scripts/install-deps"; exit 1; }

if [ -z "$MARVOLAN_WEB_DIR" ]; then
    cd "$root"
    cmake --workflow --preset web
    MARVOLAN_WEB_DIR="$root/build-web/web"
    # The packaging page's way of serving the page serves it.
    python3 -m http.server -d build-web/web 8000 >/dev/null 2>&1 &
    server=$!
    served=""
    for try in 1 2 3 4 5 6 7 8 9 10; do
        if python3 -c "import urllib.request, sys; sys.exit(b'<canvas' not in urllib.request.urlopen('http://localhost:8000/').read())" 2>/dev/null; then
            served=yes
            break
        fi
        sleep 0.5
    done
    kill "$server"
    [ -n "$served" ] || { echo "python3 -m http.server -d build-web/web 8000 served no page"; exit 1; }
fi
export MARVOLAN_WEB_DIR
cd "$here"
exec node --test --test-concurrency=1 browser.test.mjs phone.test.mjs devices.test.mjs release.test.mjs replay.test.mjs \
    conformance.test.mjs packs.test.mjs recordings.test.mjs
