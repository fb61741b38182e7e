#!/usr/bin/env bash
# The release's signing (scripts/release/sign.sh) with a throwaway key in a
# keyring of its own: this tree's Debian source package signed as an upload
# and the checksums of a small release folder signed, then each signature
# verified as a user verifies it, and refused once one byte has changed
# (in the signed checksums, in the signed .dsc), or when the key is not the
# one the user holds. No keyring of the machine is read or changed.
#
# Usage: tests/release/check_signing.sh
set -uo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/check-signing.XXXXXX")
export GNUPGHOME=$work/gnupg
mkdir -m 0700 "$GNUPGHOME"
# The agent that gpg starts for this keyring ends with it.
trap 'gpgconf --kill gpg-agent; rm -rf "$work"' EXIT
set -e

failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}
# good/bad WHAT COMMAND...: the command must pass, or must fail.
good() {
    local what=$1
    shift
    if "$@" >"$work/out" 2>&1; then echo "ok: $what"; else fail "$what:" && cat "$work/out"; fi
}
bad() {
    local what=$1
    shift
    if "$@" >"$work/out" 2>&1; then fail "$what, yet it passed:" && cat "$work/out"; else
        echo "ok: $what, refused"
    fi
}
# flip FILE LINE: FILE with one character of line LINE changed.
flip() {
    sed -i "$2s/\(.\)\(.\)\$/\2\1/" "$1"
}

gpg --batch --passphrase '' --quick-generate-key 'Zembrisk test <test@zembrisk.example>' \
    ed25519 sign never 2>/dev/null
key=$(gpg --batch --with-colons --list-secret-keys 2>/dev/null |
    awk -F: '$1 == "fpr" {print $10; exit}')
# What a user holds: the public key alone, in a keyring of its own, and
# as the keyring dpkg-source trusts (~/.gnupg/trustedkeys.gpg) in a home
# of the test's own.
gpg --batch --export "$key" >"$work/public.gpg"
mkdir -p "$work/home/.gnupg"
cp "$work/public.gpg" "$work/home/.gnupg/trustedkeys.gpg"
as_user() { gpg --batch --no-default-keyring --keyring "$work/public.gpg" "$@"; }

"$top/scripts/build-deb" "$work/debian" source >"$work/build-deb.log" 2>&1 ||
    { cat "$work/build-deb.log"; exit 1; }
cp "$(compgen -G "$work/debian/zembrisk_*.dsc")" "$work/unsigned.dsc"
good "sign.sh uploads signs the source upload" "$top/scripts/release/sign.sh" uploads "$key" \
    "$work/debian"
dsc=$(compgen -G "$work/debian/zembrisk_*.dsc")
good "the .dsc verifies" as_user --verify "$dsc"
good "dscverify accepts the .dsc, its signature and its files' checksums" \
    dscverify --no-conf --no-default-keyrings --keyring "$work/public.gpg" "$dsc"
good "dscverify accepts the .changes, with the signed .dsc's checksums" \
    dscverify --no-conf --no-default-keyrings --keyring "$work/public.gpg" \
    "$work"/debian/*_source.changes
good "the signed .dsc holds the unsigned one, but for debsign's empty last line" \
    sh -c "gpg --batch --decrypt '$dsc' 2>/dev/null | sed '\$d' | cmp - '$work/unsigned.dsc'"
good "dpkg-source unpacks the .dsc checking its signature" \
    env HOME="$work/home" dpkg-source --require-valid-signature --require-strong-checksums \
    -x "$dsc" "$work/unpacked"

dist=$work/dist
mkdir "$dist"
cp "$dsc" "$work"/debian/*.tar.xz "$dist/"
(cd "$dist" && sha256sum -- * >SHA256SUMS)
good "sign.sh sums signs SHA256SUMS" "$top/scripts/release/sign.sh" sums "$key" "$dist"
good "SHA256SUMS.asc verifies" as_user --verify "$dist/SHA256SUMS.asc" "$dist/SHA256SUMS"
good "the downloads are what SHA256SUMS says" \
    sh -c "cd '$dist' && sha256sum -c --ignore-missing SHA256SUMS"

cp "$dist/SHA256SUMS" "$work/SHA256SUMS.changed"
flip "$work/SHA256SUMS.changed" 1
bad "SHA256SUMS with one byte changed" \
    as_user --verify "$dist/SHA256SUMS.asc" "$work/SHA256SUMS.changed"
cp "$dsc" "$work/changed.dsc"
flip "$work/changed.dsc" "$(grep -n '^Version:' "$dsc" | cut -d: -f1)"
bad "the .dsc with one byte of its Version changed" as_user --verify "$work/changed.dsc"
printf 'x' >>"$(compgen -G "$dist/*.tar.xz")"
bad "a download with one byte more" sh -c "cd '$dist' && sha256sum -c --ignore-missing SHA256SUMS"

# Another key of the same name: what the user holds does not take it.
other=$work/other
mkdir -m 0700 "$other"
GNUPGHOME=$other gpg --batch --passphrase '' \
    --quick-generate-key 'Zembrisk test <test@zembrisk.example>' ed25519 sign never 2>/dev/null
cp "$dist/SHA256SUMS" "$work/SHA256SUMS.other"
GNUPGHOME=$other gpg --batch --armor --detach-sign --output "$work/SHA256SUMS.other.asc" \
    "$work/SHA256SUMS.other"
GNUPGHOME=$other gpgconf --kill gpg-agent
bad "SHA256SUMS signed by another key" \
    as_user --verify "$work/SHA256SUMS.other.asc" "$work/SHA256SUMS.other"
bad "sign.sh with a key the keyring lacks" "$top/scripts/release/sign.sh" sums 0123456789ABCDEF \
    "$dist"

if [ "$failures" -ne 0 ]; then
    echo "$failures signing checks failed"
    exit 1
fi
echo "the release's signatures verify, and one changed byte or another key fails them"
