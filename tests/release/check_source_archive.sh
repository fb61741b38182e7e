#!/usr/bin/env bash
# Checks the source archive: the sources are in it, under one top-level
# directory that has an entry of its own, and no build folder, no
# repository history and no editor's leftovers are. Given the Debian source
# package's archive too, the two hold the same entries.
#
# Usage: check_source_archive.sh ARCHIVE [DEBIAN_ARCHIVE]
set -u
archive=$1
debian=${2:-}
listing=$(tar -tzf "$archive") || { echo "cannot read $archive"; exit 1; }
failures=0
top=$(head -n 1 <<<"$listing")
outside=$(awk -v top="$top" 'index($0, top) != 1' <<<"$listing")
if [[ ! "$top" =~ ^[^/]+/$ ]] || [ -n "$outside" ]; then
    echo "FAIL: the archive does not start with the entry of the one directory that holds it all"
    failures=$((failures + 1))
fi
for wanted in CMakeLists.txt CMakePresets.json LICENSE CHANGELOG.md README.md doc/zembrisk.1 \
    fpu/extended.h estimator/main.cpp; do
    printf '%s\n' "$listing" | grep -qE "^[^/]+/$wanted\$" || {
        echo "FAIL: the archive lacks $wanted"
        failures=$((failures + 1))
    }
done
unwanted=$(printf '%s\n' "$listing" | grep -E '^[^/]+/(build|\.git|\.cache|node_modules)(/|$)|compile_commands\.json$')
if [ -n "$unwanted" ]; then
    echo "FAIL: the archive holds what is no source:"
    printf '%s\n' "$unwanted" | head -5 | sed 's/^/    /'
    failures=$((failures + 1))
fi
if [ -n "$debian" ]; then
    differ=$(diff <(LC_ALL=C sort <<<"$listing") <(tar -tJf "$debian" | LC_ALL=C sort))
    if [ -n "$differ" ]; then
        echo "FAIL: the archive and $(basename "$debian") hold other entries (< this one, > that):"
        printf '%s\n' "$differ" | head -n 10 | sed 's/^/    /'
        failures=$((failures + 1))
    fi
fi
[ "$failures" -eq 0 ] || exit 1
echo "the source archive holds the sources alone ($(printf '%s\n' "$listing" | wc -l) entries)"
