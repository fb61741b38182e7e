#!/usr/bin/env bash
# Makes the release twice, side by side, from two clones of this commit in
# folders of different names and depths, started apart in time, with
# different time zones, locales and umasks, and compares every file the two
# made: a download that differs by one byte fails the check, and diffoscope
# says where.
#
# Usage: tests/release/check_reproducible.sh [--jobs N]
#   --jobs N  compile jobs for both releases together (default: every core)
set -euo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
jobs=$(nproc)
if [ "${1:-}" = --jobs ]; then
    jobs=$2
fi
each=$(((jobs + 1) / 2))
work=$top/build/reproducible
rm -rf "$work"
mkdir -p "$work"
first=$work/one/zembrisk
second=$work/second-folder/deeper/zembrisk-copy

git clone --quiet "$top" "$first"
# Apart in time: the second clone's files, and its whole run, come later.
sleep 2
git clone --quiet "$top" "$second"
(cd "$first" && umask 0022 && TZ=UTC LC_ALL=C.UTF-8 scripts/make-release --jobs "$each") \
    >"$work/one.log" 2>&1 &
one=$!
sleep 3
(cd "$second" && umask 0002 && TZ=Pacific/Kiritimati LC_ALL=C LANG=C \
    scripts/make-release --jobs "$each") >"$work/two.log" 2>&1 &
two=$!
failed=0
wait "$one" || { echo "the first release failed:"; tail -n 30 "$work/one.log"; failed=1; }
wait "$two" || { echo "the second release failed:"; tail -n 30 "$work/two.log"; failed=1; }
[ "$failed" -eq 0 ] || exit 1

version=$(sed -n 's/^project(zembrisk VERSION \([0-9][0-9.]*\) .*/\1/p' "$top/CMakeLists.txt")
a=$first/build/dist/$version
b=$second/build/dist/$version
sums() { (cd "$1" && find . -type f -printf '%P\n' | LC_ALL=C sort | xargs sha256sum); }
if cmp -s "$a/SHA256SUMS" "$b/SHA256SUMS" && [ "$(sums "$a")" = "$(sums "$b")" ]; then
    echo "two releases, made apart, give the same $(wc -l <"$a/SHA256SUMS") downloads" \
        "and the same $(sums "$a" | wc -l) files, byte for byte:"
    cat "$a/SHA256SUMS"
    exit 0
fi
echo "the two releases differ:"
diff <(sums "$a") <(sums "$b") || true
for name in $(diff <(sums "$a") <(sums "$b") | sed -n 's/^< [0-9a-f]*  //p'); do
    echo "== diffoscope $name"
    diffoscope --text - "$a/$name" "$b/$name" | head -n 60 || true
done
exit 1
