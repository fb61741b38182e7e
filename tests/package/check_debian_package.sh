#!/usr/bin/env bash
# Checks Debian uploads as the archive would take them: lintian, pedantic
# and with its informational tags, must report no error and no warning; and
# each package of an upload must say its own architecture, depend on the C
# library, hold the program, its manual and its documents, carry Debian's
# hardening (hardening-check: PIE, stack protector, read-only relocations,
# immediate binding), and answer the manual's example, under the
# architecture's emulator where foreign (its multiarch libraries installed).
#
# Usage: check_debian_package.sh CHANGES...
set -u
top=$(cd "$(dirname "$0")/../.." && pwd)
table="$top/cmake/linux/architectures.tsv"
native=$(dpkg --print-architecture)
failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

check_deb() {
    local deb=$1 arch
    arch=$(dpkg-deb --field "$deb" Architecture)
    [[ "$deb" = *"_$arch.deb" ]] || fail "$deb says Architecture: $arch"
    # The debug symbols' package holds no program.
    [[ "$deb" = *-dbgsym_* ]] && return
    dpkg-deb --field "$deb" Depends | grep -Eq '(^|, )libc6( |,|$)' ||
        fail "$deb does not depend on libc6"

    local contents path
    contents=$(dpkg-deb --contents "$deb" | awk '{print $NF}')
    for path in ./usr/bin/zembrisk ./usr/share/man/man1/zembrisk.1.gz \
        ./usr/share/doc/zembrisk/copyright ./usr/share/doc/zembrisk/changelog.gz; do
        grep -qxF "$path" <<<"$contents" || fail "$deb lacks $path"
    done

    local unpacked="$work/$arch" program emulator=() answer
    rm -rf "$unpacked"
    dpkg-deb --extract "$deb" "$unpacked"
    program=$unpacked/usr/bin/zembrisk
    # Fortify guards only the C library calls whose buffer sizes the
    # compiler knows; it is reported, not required.
    hardening-check --nofortify --nocfprotection "$program" || fail "$deb: hardening-check finds protections missing"
    if [ "$arch" != "$native" ]; then
        read -ra emulator < <(awk -F '\t' -v name="$arch" '!/^#/ && $1 == name {print $3}' "$table")
        [ "${#emulator[@]}" -ne 0 ] || fail "$arch is not in $table"
    fi
    answer=$(printf '900 12\n' | "${emulator[@]}" "$program" | tail -n 1)
    [ "$answer" = "Transfer will take approximately 1.250000 minutes." ] ||
        fail "$deb: the program answered: $answer"
}

if [ "$#" -eq 0 ]; then
    echo "usage: $0 CHANGES..." >&2
    exit 2
fi
for changes in "$@"; do
    if [ ! -f "$changes" ]; then
        fail "no upload at $changes: make it first (scripts/build-deb)"
        continue
    fi
    echo "== $changes"
    report=$(lintian --pedantic --display-info "$changes" 2>&1)
    [ -z "$report" ] || printf '%s\n' "$report"
    if grep -q '^[EW]: ' <<<"$report"; then
        fail "lintian reports errors or warnings on $changes"
    fi
    dir=$(dirname "$changes")
    while read -r deb <&3; do
        check_deb "$dir/$deb"
    done 3< <(sed -n '/^Files:/,/^[^ ]/s/^ .* \([^ ]*\.deb\)$/\1/p' "$changes")
done

if [ "$failures" -ne 0 ]; then
    exit 1
fi
echo "every upload lints clean and every package is complete, hardened and answers"
