#!/bin/sh
# Installs what is missing (make and the compiler included), builds the game and starts it.
# Every argument goes to the game, for example: ./play.sh --size 1920x1080
set -e
cd "$(dirname "$0")"
. tools/bootstrap.sh
make game
exec ./build/noodlemarch "$@"
