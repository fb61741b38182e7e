#!/usr/bin/env bash
# Checks the source archive: the sources are in it, and no build folder, no
# repository history and no editor's leftovers are.
#
# Usage: check_source_archive.sh ARCHIVE
set -u
archive=$1
listing=$(tar -tzf "$archive") || { echo "cannot read $archive"; exit 1; }
failures=0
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
[ "$failures" -eq 0 ] || exit 1
echo "the source archive holds the sources alone ($(printf '%s\n' "$listing" | wc -l) entries)"
