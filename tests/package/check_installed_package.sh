#!/usr/bin/env bash
# Installs the built Debian package, checks that the command and its manual
# page work as installed, and removes the package again. Needs root.
set -euo pipefail
package=$(realpath "$1")

export DEBIAN_FRONTEND=noninteractive
apt-get install -y "$package" >/dev/null
trap 'apt-get remove -y zembrisk >/dev/null' EXIT

fail() { echo "package check failed: $*" >&2; exit 1; }

[ "$(command -v zembrisk)" = /usr/bin/zembrisk ] || fail "zembrisk is not /usr/bin/zembrisk"
result=$(printf '900 12\n' | TERM=dumb zembrisk | tail -n 1)
[ "$result" = "Transfer will take approximately 1.250000 minutes." ] ||
    fail "unexpected result line: $result"
man -w zembrisk >/dev/null || fail "man cannot find the page"
MANPAGER=cat MANWIDTH=80 man zembrisk 2>/dev/null | grep -q "estimate how long a file transfer will take" ||
    fail "the manual page does not read as expected"
echo "package check passed: /usr/bin/zembrisk and man zembrisk work"
