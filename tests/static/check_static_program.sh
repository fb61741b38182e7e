#!/usr/bin/env bash
# Checks that a Linux program is linked statically: it names no program
# interpreter and needs no shared library, so it runs on any Linux of its
# architecture, whatever C library the system has or lacks. Says whether
# it is position-independent (static-pie, ELF type DYN) or not (static,
# EXEC); given the folder of the build that made it, the program must be
# the kind that build linked (its static_link.txt, cmake/linux/static.cmake).
#
# Usage: check_static_program.sh PROGRAM [BUILD]
set -u
program=$1
build=${2:-}
failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}
headers=$(readelf -hlW "$program") || { echo "cannot read $program"; exit 1; }
interpreter=$(sed -n 's/.*\[Requesting program interpreter: \(.*\)\]/\1/p' <<<"$headers")
if [ -n "$interpreter" ] || grep -q '^ *INTERP ' <<<"$headers"; then
    fail "it names a program interpreter: ${interpreter:-an INTERP header}"
fi
needed=$(readelf -dW "$program" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p' | xargs)
[ -z "$needed" ] || fail "it needs shared libraries: $needed"
type=$(sed -n 's/^ *Type: *\([A-Z]*\).*/\1/p' <<<"$headers")
case $type in
DYN) kind=static-pie ;;
EXEC) kind=static ;;
*) kind="" && fail "it is of ELF type \"$type\", not a program" ;;
esac
if [ -n "$build" ] && [ -n "$kind" ]; then
    linked=$(cat "$build/static_link.txt" 2>/dev/null)
    [ "$kind" = "$linked" ] || fail "it is $kind, but its build linked it ${linked:-(no $build/static_link.txt)}"
fi
[ "$failures" -eq 0 ] || exit 1
echo "$program: $kind, no program interpreter, no shared library"
