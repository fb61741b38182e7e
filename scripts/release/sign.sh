#!/usr/bin/env bash
# Signs a release with an OpenPGP key from gpg's keyring (GNUPGHOME's, or
# gpg's own default where it is unset), and checks each signature it made:
#   sign.sh uploads KEYID DIR   every .changes in DIR, as Debian signs an
#                               upload (debsign): the .dsc and .buildinfo
#                               files it lists become clear-signed, then
#                               the .changes, with their new checksums
#   sign.sh sums KEYID DIST     DIST/SHA256SUMS.asc, an armoured detached
#                               signature of DIST/SHA256SUMS
# KEYID is anything gpg takes for --local-user: a fingerprint is safest.
set -euo pipefail
if [ "$#" -ne 3 ] || { [ "$1" != uploads ] && [ "$1" != sums ]; }; then
    sed -n '4,9s/^# \{0,1\}//p' "$0" >&2
    exit 2
fi
what=$1
key=$2
place=$3
# The key's own fingerprint: what each signature made must name.
fingerprint=$(gpg --batch --with-colons --list-secret-keys -- "$key" 2>/dev/null |
    awk -F: '$1 == "fpr" {print $10; exit}')
if [ -z "$fingerprint" ]; then
    echo "sign.sh: gpg has no secret key $key${GNUPGHOME:+ in $GNUPGHOME}" >&2
    exit 1
fi
# verify FILE [SIGNED]: FILE holds a good signature (of SIGNED) by the key.
verify() {
    if ! gpg --batch --status-fd 1 --verify "$@" 2>/dev/null |
        grep -E "^\[GNUPG:\] VALIDSIG .* $fingerprint\$" >/dev/null; then
        echo "sign.sh: $1 holds no good signature by $fingerprint" >&2
        exit 1
    fi
}

case $what in
uploads)
    found=0
    for changes in "$place"/*.changes; do
        [ -e "$changes" ] || continue
        found=1
        debsign --no-conf -k"$key" --re-sign "$changes" >/dev/null
        verify "$changes"
        while read -r signed; do
            verify "$place/$signed"
        done < <(sed -n '/^Files:/,/^[^ ]/s/^ .* \([^ ]*\.\(dsc\|buildinfo\)\)$/\1/p' "$changes")
    done
    [ "$found" -eq 1 ] || { echo "sign.sh: no .changes in $place" >&2; exit 1; }
    ;;
sums)
    gpg --batch --yes --local-user "$key" --armor --detach-sign \
        --output "$place/SHA256SUMS.asc" "$place/SHA256SUMS"
    verify "$place/SHA256SUMS.asc" "$place/SHA256SUMS"
    ;;
esac
