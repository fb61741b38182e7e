#!/usr/bin/env bash
# Fails, showing the difference, when a file of debian/ says other than what
# the build writes from its one source (CHANGELOG.md, LICENSE).
#
# Usage: check_debian_file.sh WRITTEN COMMITTED
set -u
if ! diff -u "$2" "$1"; then
    echo "$2 is not what the build writes from its source: cp $1 $2" >&2
    exit 1
fi
