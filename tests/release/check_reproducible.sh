#!/usr/bin/env bash
# Makes the release from each source it publishes, with SOURCE_DATE_EPOCH
# unset, and compares what each made:
#   clone    the release from a clone of this commit;
#   archive  the release from that release's source archive, unpacked with
#            no repository of its own, in a folder of another name and
#            depth, later, under another time zone, locale and umask;
#   debian   the amd64 package from that release's Debian source package,
#            unpacked and built by dpkg-buildpackage as a Debian user
#            rebuilds it, under a third time zone and umask.
# The archive's release must be the clone's, file for file, and the debian
# route's package the clone's package: a file that differs by one byte
# fails the check, and diffoscope says where.
#
# Usage: tests/release/check_reproducible.sh [--jobs N]
#   --jobs N  compile jobs (default: every core)
set -euo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
jobs=$(nproc)
if [ "${1:-}" = --jobs ]; then
    jobs=$2
fi
work=$top/build/reproducible
rm -rf "$work"
mkdir -p "$work"
version=$("$top/cmake/release_notes.py" --version)
say() { printf '%4ss  %s\n' "$SECONDS" "$*"; }
# route NAME FOLDER COMMAND...: the command in FOLDER, its output in NAME.log.
route() {
    local name=$1 folder=$2
    shift 2
    if ! (cd "$folder" && env -u SOURCE_DATE_EPOCH "$@") >"$work/$name.log" 2>&1; then
        echo "the $name route failed; the end of $work/$name.log:"
        tail -n 30 "$work/$name.log"
        return 1
    fi
    say "$name: done"
}

clone=$work/one/zembrisk
git clone --quiet "$top" "$clone"
say "clone: the release from $clone"
route clone "$clone" sh -c "umask 0022 && TZ=UTC LC_ALL=C.UTF-8 scripts/make-release --jobs $jobs"
made=$clone/build/dist/$version

# The archive unpacked inside this checkout's build folder: a repository
# around it is not its own, and nothing may take its files from there.
archive=$work/second-folder/deeper
mkdir -p "$archive"
tar -xzf "$made/zembrisk-$version.tar.gz" -C "$archive"
archive=$archive/zembrisk-$version
# dpkg-buildpackage writes the packages beside the unpacked sources.
packages=$work/third/debian-source
mkdir -p "$packages"
(cd "$packages" && dpkg-source --no-check -x "$made/zembrisk_$version.dsc" >/dev/null)
debian=$packages/zembrisk-$version
# The packages alone take little of the machine: the archive gets the rest.
each=$(((jobs + 3) / 4))
say "archive: the release from $archive; debian: dpkg-buildpackage in $debian"
route archive "$archive" sh -c "umask 0002 && TZ=Pacific/Kiritimati LC_ALL=C LANG=C \
    scripts/make-release --jobs $((jobs - each > 0 ? jobs - each : 1))" &
archive_pid=$!
route debian "$debian" sh -c "umask 0027 && TZ=America/St_Johns LC_ALL=C.UTF-8 \
    DEB_BUILD_OPTIONS='nocheck parallel=$each' dpkg-buildpackage -us -uc -b" &
debian_pid=$!
failed=0
wait "$archive_pid" || failed=1
wait "$debian_pid" || failed=1
[ "$failed" -eq 0 ] || exit 1

# sums FOLDER: every file's checksum, by its path in FOLDER.
sums() { (cd "$1" && find . -type f -printf '%P\n' | LC_ALL=C sort | xargs sha256sum); }
differ=()
a=$made
b=$archive/build/dist/$version
if ! diff <(sums "$a") <(sums "$b"); then
    mapfile -t names < <(diff <(sums "$a") <(sums "$b") | sed -n 's/^< [0-9a-f]*  //p')
    for name in "${names[@]}"; do
        differ+=("$a/$name" "$b/$name")
    done
fi
deb=zembrisk_${version}_amd64.deb
if ! cmp -s "$a/$deb" "$packages/$deb"; then
    echo "the Debian source package builds another $deb"
    differ+=("$a/$deb" "$packages/$deb")
fi
if [ "${#differ[@]}" -eq 0 ]; then
    echo "the clone and the source archive give the same $(sums "$a" | wc -l) files, and the" \
        "Debian source package the same $deb, byte for byte:"
    cat "$a/SHA256SUMS"
    exit 0
fi
for ((i = 0; i < ${#differ[@]}; i += 2)); do
    echo "== diffoscope ${differ[i]#"$work"/} ${differ[i + 1]#"$work"/}"
    diffoscope --text - "${differ[i]}" "${differ[i + 1]}" | head -n 60 || true
done
exit 1
