#!/bin/sh
# Installs what is missing (make and the compiler included), builds everything and runs every test
# the project has, ending with the test runner's summary.
set -e
cd "$(dirname "$0")"
. tools/bootstrap.sh
exec make test
