#!/usr/bin/env bash
# Checks the Debian package as a distribution would: lintian, pedantic and
# with its informational tags, must report no error and no warning; and the
# package must hold the program, its compressed manual and its documents.
#
# Usage: check_debian_package.sh PACKAGE
set -u
package=$1
if [ ! -f "$package" ]; then
    echo "no package at $package: make it first (cmake --workflow --preset package)"
    exit 1
fi
failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

report=$(lintian --pedantic --display-info "$package" 2>&1)
printf '%s\n' "$report"
if printf '%s\n' "$report" | grep -q '^[EW]: '; then
    fail "lintian reports errors or warnings"
fi

contents=$(dpkg-deb --contents "$package" | awk '{print $NF}')
for path in ./usr/bin/zembrisk ./usr/share/man/man1/zembrisk.1.gz \
    ./usr/share/doc/zembrisk/copyright ./usr/share/doc/zembrisk/changelog.gz \
    ./usr/share/doc/zembrisk/README.md; do
    printf '%s\n' "$contents" | grep -qxF "$path" || fail "the package lacks $path"
done

if [ "$failures" -ne 0 ]; then
    exit 1
fi
echo "the package is complete and lintian finds no error or warning"
