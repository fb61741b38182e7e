#!/usr/bin/env bash
# Packs the downloads the presets' builds in WORK made the parts of, into
# DIST, each in the form its platform's users expect:
#   zembrisk-VERSION-win64.zip          one folder: the program, its manual,
#                                       a README and the licence, in CR LF
#   zembrisk-VERSION-freedos.zip        the FreeDOS package layout, 8.3
#                                       names, DOS attributes, the sources
#                                       in SOURCE\ZEMBRISK\SOURCES.ZIP
#   zembrisk-VERSION-web.zip            the site, the one-file page, the
#                                       manual as text and a README
#   zembrisk-VERSION-linux-ARCH.tar.gz  for the build machine's own and
#                                       each architecture of the table:
#                                       the static program the linux-static
#                                       preset built for it, its manual
#                                       page and the licence
#
# Usage: pack_downloads.sh VERSION WORK DIST
set -euo pipefail
version=$1
work=$2
dist=$3
here=$(cd "$(dirname "$0")" && pwd)
top=$(cd "$here/../.." && pwd)
stage=$work/stage
rm -rf "$stage"

folder=$stage/windows/zembrisk-$version-win64
mkdir -p "$folder"
cp "$work/windows/zembrisk.exe" "$folder/"
cp "$work/windows/documents/windows/"{zembrisk.txt,README.txt,LICENSE.txt} "$folder/"
"$here/pack.py" zip "$dist/zembrisk-$version-win64.zip" "$stage/windows"

folder=$stage/freedos
mkdir -p "$folder/APPINFO" "$folder/BIN" "$folder/DOC/ZEMBRISK" "$folder/SOURCE/ZEMBRISK"
cp "$work/dos/documents/dos/ZEMBRISK.LSM" "$folder/APPINFO/"
cp "$work/dos/zembrisk.com" "$folder/BIN/ZEMBRISK.COM"
cp "$work/dos/documents/dos/"{ZEMBRISK.TXT,LICENSE.TXT} "$folder/DOC/ZEMBRISK/"
cp "$work/SOURCES.ZIP" "$folder/SOURCE/ZEMBRISK/"
"$here/pack.py" zip "$dist/zembrisk-$version-freedos.zip" "$folder" --dos

folder=$stage/web/zembrisk-$version-web
mkdir -p "$folder"
cp -R "$work/web/site/." "$folder/"
cp "$work/web/zembrisk-$version.html" "$work/web/documents/"{zembrisk.txt,README.txt} \
    "$top/README.md" "$folder/"
"$here/pack.py" zip "$dist/zembrisk-$version-web.zip" "$stage/web"

for name in "$(dpkg --print-architecture)" $("$top/scripts/lib/linux-architectures" | cut -f1); do
    folder=$stage/linux-$name/zembrisk-$version-linux-$name
    mkdir -p "$folder"
    # What its build installed (cmake/linux/static_programs.cmake), in one
    # folder.
    installed=$work/linux-static/static/$name/install
    cp "$installed/bin/zembrisk" "$folder/"
    gzip -dc "$installed/share/man/man1/zembrisk.1.gz" >"$folder/zembrisk.1"
    cp "$top/LICENSE" "$folder/"
    "$here/pack.py" tar.gz "$dist/zembrisk-$version-linux-$name.tar.gz" "$stage/linux-$name"
done
