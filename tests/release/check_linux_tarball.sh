#!/usr/bin/env bash
# Checks a Linux tarball: one folder named as the tarball, holding the
# program for the architecture its name gives, linked statically and
# stripped, its manual page (which man reads) and the licence, each owned
# by root.
#
# Usage: check_linux_tarball.sh zembrisk-VERSION-linux-ARCH.tar.gz
set -u
tarball=$1
name=$(basename "$tarball" .tar.gz)
architecture=${name##*-}
failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}
listing=$(tar -tvzf "$tarball") || { echo "cannot read $tarball"; exit 1; }
held=$(tar -tzf "$tarball" | LC_ALL=C sort | xargs)
expected="$name/ $name/LICENSE $name/zembrisk $name/zembrisk.1"
[ "$held" = "$expected" ] || fail "the tarball holds \"$held\", not \"$expected\""
if grep -qv ' root/root ' <<<"$listing"; then
    fail "not every entry is owned by root/root"
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
tar -xzf "$tarball" -C "$work"
program=$work/$name/zembrisk
here=$(dirname "$0")
# The same machine as the C library of the architecture's cross compiler,
# or the build machine's own.
if [ "$architecture" = "$(dpkg --print-architecture)" ]; then
    libc=/lib/$(dpkg-architecture -q DEB_HOST_MULTIARCH)/libc.so.6
else
    triple=$(awk -F'\t' -v a="$architecture" '$1 == a { print $2 }' \
        "$here/../../cmake/linux/architectures.tsv")
    libc=/usr/$triple/lib/libc.so.6
fi
machine() { readelf -h "$1" 2>/dev/null | sed -n 's/^ *Machine: *//p'; }
want=$(machine "$libc")
have=$(machine "$program")
if [ -z "$want" ] || [ "$have" != "$want" ]; then
    fail "zembrisk is built for \"$have\", not for $architecture (\"$want\")"
fi
if readelf -S "$program" | grep -q '\.symtab'; then
    fail "zembrisk is not stripped"
fi
bash "$here/../static/check_static_program.sh" "$program" || fail "zembrisk is not static"
man -l "$work/$name/zembrisk.1" 2>/dev/null | grep -q "zembrisk - estimate" ||
    fail "zembrisk.1 is not the manual page"
[ "$failures" -eq 0 ] || exit 1
echo "$name.tar.gz holds the static $architecture program, its manual page and the licence"
