#!/bin/sh
# Starts Marvolan, which lives with its data in ../lib/marvolan.
here=$(dirname "$(readlink -f "$0")")
exec "$here/../lib/marvolan/marvolan" "$@"
