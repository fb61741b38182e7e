#!/usr/bin/env bash
# The source archive, zembrisk-VERSION.tar.gz in DIST, and the same files
# as SOURCES_ZIP for the FreeDOS package: what the repository holds (from a
# clone, the files git knows; from an unpacked archive, every file but the
# builds), under zembrisk-VERSION/. Not git's own files (.gitignore), which
# dpkg-source leaves out of the Debian source package: both archives hold
# the same files.
#
# Usage: pack_source.sh VERSION DIST SOURCES_ZIP
set -euo pipefail
version=$1
dist=$2
sources_zip=$3
here=$(dirname "$0")
list=$(mktemp)
trap 'rm -f "$list"' EXIT
# A checkout of its own, not an unpacked archive that lies inside another.
if [ "$(git rev-parse --show-toplevel 2>/dev/null)" = "$(pwd -P)" ]; then
    git ls-files
else
    find . -path ./build -prune -o -path ./.git -prune -o -name __pycache__ -prune -o \
        -name compile_commands.json -o -type f -printf '%P\n'
fi | grep -v -E '(^|/)\.git[a-z]*$' >"$list"
"$here/pack.py" tar.gz "$dist/zembrisk-$version.tar.gz" . --prefix "zembrisk-$version" \
    --files "$list"
"$here/pack.py" zip "$sources_zip" . --prefix "zembrisk-$version" --files "$list"
