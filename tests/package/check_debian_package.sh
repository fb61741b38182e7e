#!/usr/bin/env bash
# Checks Debian uploads as the archive would take them: lintian, pedantic,
# experimental and with its informational tags, must report no error, no
# warning, no pedantic and no experimental tag (debian/source/lintian-overrides
# gives its reasons for the ones it silences); and each package of an
# upload must say its own architecture, depend on the C library, hold the
# program, its manual and its documents, carry Debian's hardening
# (hardening-check: PIE, stack protector, read-only relocations, immediate
# binding) and the project's (every part of the program compiled with
# stack-clash protection, and control-flow protection where the
# architecture's compiler has it), and answer the manual's example, under
# the architecture's emulator where foreign (its multiarch libraries
# installed).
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
    # compiler knows, and the program makes none (debian.md). Control-flow
    # protection hardening-check finds only as the x86 mark of the linked
    # program, which Debian 12's C library start files leave out of every
    # program linked with them; the compiler's flags are checked below.
    hardening-check --nofortify --nocfprotection "$program" || fail "$deb: hardening-check finds protections missing"
    check_compiled_with "$deb" "$arch"
    if [ "$arch" != "$native" ]; then
        read -ra emulator < <(awk -F '\t' -v name="$arch" '!/^#/ && $1 == name {print $3}' "$table")
        [ "${#emulator[@]}" -ne 0 ] || fail "$arch is not in $table"
    fi
    answer=$(printf '900 12\n' | "${emulator[@]}" "$program" | tail -n 1)
    [ "$answer" = "Transfer will take approximately 1.250000 minutes." ] ||
        fail "$deb: the program answered: $answer"
}

# check_compiled_with DEB ARCH: every compilation unit of the program, as
# the debug symbols' package beside DEB records its compiler's options,
# was compiled with stack-clash protection and, where ARCH's compiler has
# it, control-flow protection.
check_compiled_with() {
    local deb=$1 arch=$2 symbols unpacked wanted=(-fstack-clash-protection) option
    symbols=$(dirname "$deb")/$(basename "$deb" | sed 's/^zembrisk_/zembrisk-dbgsym_/')
    if [ ! -f "$symbols" ]; then
        fail "$deb: no debug symbols beside it ($symbols) to read its compiler's options from"
        return
    fi
    unpacked="$work/$arch-dbgsym"
    dpkg-deb --extract "$symbols" "$unpacked"
    local triple
    triple=$(dpkg-architecture --host-arch "$arch" --force --query DEB_HOST_GNU_TYPE 2>/dev/null)
    if "$triple-g++" -fcf-protection -x c++ -E - </dev/null >/dev/null 2>&1; then
        wanted+=(-fcf-protection)
    fi
    local producers
    producers=$(find "$unpacked" -name '*.debug' -exec readelf --debug-dump=info {} + 2>/dev/null |
        sed -n 's/.*DW_AT_producer *: ([^)]*): //p')
    if [ -z "$producers" ]; then
        fail "$symbols records no compiler's options"
        return
    fi
    for option in "${wanted[@]}"; do
        if grep -v -e " $option\( \|=\|\$\)" <<<"$producers" | grep -q .; then
            fail "$deb: parts of the program were compiled without $option"
        fi
    done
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
    report=$(lintian --pedantic --display-experimental --display-info "$changes" 2>&1)
    [ -z "$report" ] || printf '%s\n' "$report"
    if grep -q '^[EWPX]: ' <<<"$report"; then
        fail "lintian reports errors, warnings, pedantic or experimental tags on $changes"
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
