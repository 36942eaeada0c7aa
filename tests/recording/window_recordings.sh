#!/bin/sh
# SPDX-FileCopyrightText: 2026 The Marvolan developers
# SPDX-License-Identifier: MIT
# The stored replays' input played in the window game (under an Xvfb server of
# its own, SDL's dummy audio), each run recorded and the recording replayed by
# the headless runner, which must end as the window game ended: the same
# table entry, score, turns and last frame. All run side by side; the short
# ones by default, every one with ALL=1 (game_won alone lasts six minutes).
#   window_recordings.sh GAME_DIR REPLAYS_DIR WINDOW_PLAYER WORK_DIR
set -eu
rm -rf "$4"
mkdir -p "$4"
game=$(cd "$1" && pwd) replays=$(cd "$2" && pwd) player=$(cd "$(dirname "$3")" && pwd)/$(basename "$3")
work=$(cd "$4" && pwd)
# A display far from :0, where programs that find no DISPLAY of their own go.
xvfb=""
trap '[ -z "$xvfb" ] || kill $xvfb 2>/dev/null || true' EXIT
for _ in $(seq 20); do
    n=$(( $(od -An -N2 -tu2 /dev/urandom) % 800 + 200 ))
    [ -e "/tmp/.X$n-lock" ] && continue
    Xvfb ":$n" -screen 0 1024x768x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
    xvfb=$!
    for _ in $(seq 100); do [ -e "/tmp/.X11-unix/X$n" ] && break; kill -0 $xvfb 2>/dev/null || break; sleep 0.1; done
    kill -0 $xvfb 2>/dev/null && break
    xvfb=""
done
[ -n "$xvfb" ] || { echo "no Xvfb could be started"; exit 1; }
DISPLAY=:$n
export DISPLAY SDL_AUDIODRIVER=dummy

names="" pids=""
for script in "$replays"/*.script; do
    name=$(basename "$script" .script)
    last=$(grep -v '^#' "$script" | awk 'NF { print $1 }' | sort -n | tail -1)
    [ "${ALL:-0}" = 1 ] || [ "$last" -le 1000 ] || continue
    names="$names $name"
    dir=$work/$name/game
    mkdir -p "$dir"
    for f in "$game"/*; do [ -f "$f" ] && [ "$(basename "$f")" != scores ] && cp -p "$f" "$dir/"; done
    cp "$replays/default.scores" "$dir/scores"
    mouse=""
    grep '^#!' "$script" | while read -r _ what a b; do
        case $what in
        pack) "$dir/marvolan-pack" build "$replays/$a" -o "$dir/qse" >/dev/null 2>&1 ;;
        file) cp "$replays/$a" "$dir/$b" ;;
        remove) rm -f "$dir/$a" ;;
        esac
    done
    grep -q '^#! option --mouse' "$script" && mouse=--mouse
    # The window game reads its data from its own directory.
    cp "$player" "$dir/"
    (cd "$dir" && code=0 && ./marvolan-window-player "$script" ../window.rec $mouse >../window.out 2>../window.err \
        </dev/null || code=$?; echo $code >../window.code) &
    pids="$pids $!"
done
for pid in $pids; do wait "$pid" || true; done

failed=0
for name in $names; do
    dir=$work/$name/game
    if [ ! -s "$work/$name/window.rec" ]; then
        echo "$name: the window game left no recording: $(cat "$work/$name/window.err")"
        failed=1
        continue
    fi
    # A window that closed at once would replay the same, and prove nothing.
    if grep -v '^#' "$replays/$name.script" | grep -q ' key \| text \| click \| move ' &&
        ! grep -q '^[0-9]* [kpm] ' "$work/$name/window.rec"; then
        echo "$name: the window game took none of the script's input: $(cat "$work/$name/window.out")"
        failed=1
        continue
    fi
    code=0
    "$dir/marvolan-headless" --replay "$work/$name/window.rec" --outcome "$work/$name/outcome" \
        >/dev/null 2>"$work/$name/replay.err" || code=$?
    if [ "$code" != "$(cat "$work/$name/window.code")" ] || ! grep -q '^verdict same$' "$work/$name/outcome"; then
        echo "$name: window exit $(cat "$work/$name/window.code"), replay exit $code: $(cat "$work/$name/replay.err")"
        failed=1
    else
        echo "$name: $(grep -c '^turn' "$work/$name/outcome") turns, $(grep '^score\|^entry' "$work/$name/outcome" | tr '\n' ' ')replayed the same"
    fi
done
exit $failed
