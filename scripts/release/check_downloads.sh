#!/usr/bin/env bash
# Checks what the release packed into DIST against what the builds in WORK
# made: each archive's layout, texts and programs (tests/release/).
#
# Usage: check_downloads.sh VERSION DIST WORK
set -uo pipefail
version=$1
dist=$2
work=$3
checks=$(cd "$(dirname "$0")/../../tests/release" && pwd)
failed=0
check() {
    echo "-- $*"
    "$@" || failed=1
}
check bash "$checks/check_source_archive.sh" "$dist/zembrisk-$version.tar.gz" \
    "$dist/zembrisk_$version.tar.xz"
for windows in win64 win32; do
    check bash "$checks/check_windows_zip.sh" "$dist/zembrisk-$version-$windows.zip" \
        "$work/check/$windows"
done
check python3 "$checks/check_freedos_zip.py" "$dist/freedos/ZEMBRISK.ZIP" "$version" \
    "$work/dos/zembrisk.com"
check python3 "$checks/check_web_zip.py" "$dist/zembrisk-$version-web.zip" "$work/web/site" \
    "$work/web/zembrisk-$version.html" "$work/web/documents/zembrisk.txt" "$checks/../../README.md"
for name in "$(dpkg --print-architecture)" $("$checks/../../scripts/lib/linux-architectures" | cut -f1); do
    check bash "$checks/check_linux_tarball.sh" "$dist/zembrisk-$version-linux-$name.tar.gz"
done
exit "$failed"
