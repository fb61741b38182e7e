#!/usr/bin/env bash
# The Debian source package as Debian's own machines meet it, each step in
# a clean Debian 12 system that holds nothing but what the step declares:
#   build        apt-get build-dep installs the source package's
#                Build-Depends, then dpkg-buildpackage builds it with its
#                tests, as a user with no home, with no network;
#   autopkgtest  its tests (debian/tests/) against the package just built,
#                the test Depends installed by autopkgtest, run as a user;
#   piuparts     the package installed, removed and purged, leaving nothing.
# Each system is a fresh copy of one minimal Debian 12 (mmdebstrap
# --variant=minbase: the essential packages and apt), made once per run
# from the archive this machine's apt reaches: its sources and its local
# apt settings (proxies, an archive's validity), no more.
#
# Usage: tests/package/check_clean_chroot.sh DSC OUTDIR
#   DSC     the source package (zembrisk_VERSION.dsc, its files beside it)
#   OUTDIR  a new or empty folder, given the packages built, their
#           .buildinfo and .changes, and each step's log
# Runs as root (it makes the systems and mounts their /proc).
set -euo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
if [ "$#" -ne 2 ]; then
    sed -n '15,19s/^# \{0,1\}//p' "$0" >&2
    exit 2
fi
if [ "$(id -u)" -ne 0 ]; then
    exec "$top/scripts/as-root" "$0" "$@"
fi
dsc=$(realpath "$1")
mkdir -p "$2"
outdir=$(realpath "$2")
arch=$(dpkg --print-architecture)
suite=bookworm
jobs=${CTEST_PARALLEL_LEVEL:-$(nproc)}
if [ -n "$(ls -A "$outdir")" ]; then
    echo "$0: $outdir is not empty" >&2
    exit 2
fi
work=$(mktemp -d "$outdir/.work.XXXXXX")
trap 'rm -rf --one-file-system "$work"' EXIT
say() { printf '%4ss  %s\n' "$SECONDS" "$*"; }
# step NAME COMMAND...: the command's output in OUTDIR/NAME.log; a failure
# shows its end.
step() {
    local name=$1
    shift
    if ! "$@" >"$outdir/$name.log" 2>&1; then
        say "$name: FAILED; the end of $outdir/$name.log:"
        tail -n 40 "$outdir/$name.log"
        return 1
    fi
    say "$name: done"
}

# The archive as this machine reaches it: its Debian sources, and the apt
# settings of its own (files of apt.conf.d that no package installed).
sources=/etc/apt/sources.list.d/debian.sources
[ -f "$sources" ] || sources=/etc/apt/sources.list
settings=()
for file in /etc/apt/apt.conf /etc/apt/apt.conf.d/*; do
    [ -f "$file" ] || continue
    dpkg -S "$file" >/dev/null 2>&1 || settings+=("--aptopt=$file")
done
tarball=$work/$suite-$arch.tar
say "making a minimal Debian 12 from $sources"
step system mmdebstrap --variant=minbase --mode=root --format=tar "${settings[@]}" \
    "$suite" "$tarball" "$sources"

# fresh NAME: a new copy of the system, its path printed.
fresh() {
    mkdir "$work/$1" && tar -xf "$tarball" -C "$work/$1" && echo "$work/$1"
}
# within [--offline] ROOT COMMAND...: the command (on this machine) in a
# mount namespace of its own in which ROOT has /proc, its own
# pseudo-terminals and /dev/shm, which go when the command ends, however it
# ends; --offline, in a network namespace too, with no network.
within() {
    local offline=()
    if [ "$1" = --offline ]; then
        offline=(--net)
        shift
    fi
    # shellcheck disable=SC2016 # the inner shell expands them
    unshare --mount --pid --fork --propagation private "${offline[@]}" sh -ec '
        root=$1
        shift
        mount -t proc proc "$root/proc"
        mount -t devpts -o newinstance,ptmxmode=0666,mode=0620 devpts "$root/dev/pts"
        mount --bind "$root/dev/pts/ptmx" "$root/dev/ptmx"
        mount -t tmpfs -o mode=1777 tmpfs "$root/dev/shm"
        exec "$@"' within "$@"
}
# A command's environment in a system: its own, nothing of this one's.
clean_env=(env -i PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin)

build_in() {
    local root=$1
    mkdir "$root/build"
    dcmd cp "$dsc" "$root/build/"
    # shellcheck disable=SC2016 # the inner shell expands them
    within "$root" chroot "$root" "${clean_env[@]}" DEBIAN_FRONTEND=noninteractive sh -ec '
        apt-get update
        apt-get build-dep -y --no-install-recommends "/build/$1"
        useradd --system --user-group --home-dir /nonexistent --no-create-home builder
        chown -R builder:builder /build' build "${dsc##*/}"
    # No network: a build that reaches for one fails here.
    # shellcheck disable=SC2016 # the inner shell expands them
    within --offline "$root" chroot --userspec=builder:builder "$root" "${clean_env[@]}" \
        HOME=/nonexistent DEB_BUILD_OPTIONS="parallel=$jobs" sh -ec '
            cd /build
            dpkg-source --no-check -x "$1" source
            cd source
            dpkg-buildpackage -us -uc -b' build "${dsc##*/}"
    cp "$root"/build/*.deb "$root"/build/*.buildinfo "$root"/build/*.changes "$outdir/"
}
say "build: the source package with its tests, in a new system"
root=$(fresh build)
step build build_in "$root"
deb=$(compgen -G "$outdir/zembrisk_*_$arch.deb")

# autopkgtest as it runs in a chroot of its own, and piuparts in its own
# copy of another: side by side.
autopkgtest_in() {
    local root=$1
    within "$root" autopkgtest --apt-upgrade --user=tester \
        --setup-commands='useradd --create-home tester' \
        --output-dir="$outdir/autopkgtest" "$deb" "$dsc" -- chroot "$root"
}
piuparts_in() {
    local root=$1
    mkdir "$work/piuparts-copy"
    unshare --mount --propagation private \
        piuparts --existing-chroot="$root" --hard-link --keep-sources-list \
        --distribution="$suite" --tmpdir="$work/piuparts-copy" "$deb"
}
say "autopkgtest and piuparts: the built package, each in a new system"
root=$(fresh autopkgtest)
step autopkgtest autopkgtest_in "$root" &
tested=$!
root=$(fresh piuparts)
step piuparts piuparts_in "$root" &
purged=$!
failed=0
wait "$tested" || failed=1
wait "$purged" || failed=1
if [ "$failed" -ne 0 ]; then
    exit 1
fi
say "the source package builds and passes its tests, and its package its autopkgtest and" \
    "piuparts, each in a clean Debian 12"

